#include "EditorTestSupport.h"
#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_InOutPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using GuiTest::notch;

void collectShownSliders (juce::Component& parent, std::vector<juce::Slider*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            found.push_back (slider);
        collectShownSliders (*child, found);
    }
}

// Every knob the editor shows, with the parameter it drives: each band's strip and its effect
// slot (a five-knob type chosen in each, so all five effect knobs are shown), the crossovers and
// the master panel.
class EditorKnobs : public EditorTest
{
protected:
    struct BoundKnob
    {
        juce::Slider* knob;
        juce::String id;
    };

    std::vector<BoundKnob> knobs;

    void SetUp() override
    {
        EditorTest::SetUp();

        // Slot menu results are the type + 5: Delay, Chorus, Compressor.
        for (int band = 0; band < 3; ++band)
            editor->handleSlotMenuResult (slots[band], types[band] + 5);
        collectKnobs();
    }

    static constexpr const char* slots[] = { "lowband_slot1", "midband_slot1", "highband_slot1" };
    static constexpr int types[] = { 1, 5, 18 };

    void collectKnobs()
    {
        knobs.clear();
        for (int band = 0; band < 3; ++band)
        {
            auto* container = editor->getBandContainer (band);
            ASSERT_NE (container, nullptr);
            for (int i = 0; i < 4; ++i)
                knobs.push_back ({ container->bandMain->sliders[i], container->bandMain->parameterIds[i] });
            for (int k = 0; k < 5; ++k)
                knobs.push_back ({ container->effectPanel->fxKnobs[k], container->effectPanel->knobParameterId (k + 1) });
        }
        knobs.push_back ({ dynamic_cast<juce::Slider*> (&find ("Low/Mid")), "lowmid_freq" });
        knobs.push_back ({ dynamic_cast<juce::Slider*> (&find ("Mid/High")), "midhigh_freq" });
        auto* master = editor->getInOutPanel();
        ASSERT_NE (master, nullptr);
        for (int i = 0; i < 3; ++i)
            knobs.push_back ({ master->sliders[i], master->knobParameterIds[i] });

        // The walk covers exactly the knobs on show.
        std::vector<juce::Slider*> shown, walked;
        collectShownSliders (*editor, shown);
        for (const auto& k : knobs)
            walked.push_back (k.knob);
        std::sort (shown.begin(), shown.end());
        std::sort (walked.begin(), walked.end());
        ASSERT_EQ (walked.size(), 32u);
        ASSERT_EQ (shown, walked);
    }
};

// A notch past an end leaves the knob at that end instead of wrapping round to the other (a
// master output at -12 dB would jump to about +11 dB); from an end the knob still leaves the
// other way, and mid-range it moves by one notch.
TEST_F (EditorKnobs, WheelStopsAtBothEnds)
{
    struct Row
    {
        float start;
        std::vector<bool> notchesUp;
        double expected;
    };
    const Row rows[] = {
        { 0.0f, { false }, 0.0 },
        { 1.0f, { true }, 1.0 },
        { 0.01f, { false }, 0.0 },
        { 0.99f, { true }, 1.0 },
        { 0.0f, { false, true }, notch },
        { 1.0f, { true, false }, 1.0 - notch },
        { 0.25f, { true }, 0.25 + notch },
        { 0.75f, { false }, 0.75 - notch },
    };

    for (const auto& k : knobs)
    {
        for (const auto& row : rows)
        {
            set (k.id, row.start);
            juce::String trace = k.id + " from " + juce::String (row.start) + ", notches ";
            for (const bool up : row.notchesUp)
            {
                GuiTest::scrollOneNotch (*k.knob, up);
                trace << (up ? "up " : "down ");
            }

            EXPECT_NEAR (k.knob->getValue(), row.expected, 1e-6) << trace;
            EXPECT_NEAR (value (k.id), row.expected, 1e-6) << trace;
        }
    }
}

// A drag past an end stops there, however far it goes and in however many moves, and never turns
// back on the way; with the command key held (velocity drag) as well. A plain drag moves 1/250 of
// the range per pixel, up or to the right.
TEST_F (EditorKnobs, DragsStopAtBothEnds)
{
    const juce::ModifierKeys velocity (juce::ModifierKeys::commandModifier);
    struct Row
    {
        const char* what;
        float start;
        juce::Point<float> step;
        int moves;
        juce::ModifierKeys modifiers;
        double expected;
    };
    const Row rows[] = {
        { "short, down at the bottom", 0.0f, { 0.0f, 10.0f }, 1, {}, 0.0 },
        { "short, up at the top", 1.0f, { 0.0f, -10.0f }, 1, {}, 1.0 },
        { "long, down past the bottom", 0.2f, { 0.0f, 10.0f }, 40, {}, 0.0 },
        { "long, up past the top", 0.8f, { 0.0f, -10.0f }, 40, {}, 1.0 },
        { "long, right past the top", 0.8f, { 10.0f, 0.0f }, 40, {}, 1.0 },
        { "one long move down", 0.5f, { 0.0f, 1010.0f }, 1, {}, 0.0 },
        { "velocity, down past the bottom", 0.1f, { 0.0f, 20.0f }, 30, velocity, 0.0 },
        { "velocity, up past the top", 0.9f, { 0.0f, -20.0f }, 30, velocity, 1.0 },
        { "mid-range, up", 0.25f, { 0.0f, -10.0f }, 1, {}, 0.29 },
        { "mid-range, down", 0.75f, { 0.0f, 10.0f }, 1, {}, 0.71 },
    };

    for (const auto& k : knobs)
    {
        for (const auto& row : rows)
        {
            set (k.id, row.start);
            const bool up = row.step.x - row.step.y > 0.0f;
            std::vector<double> path { k.knob->getValue() };
            GuiTest::dragInSteps (*k.knob, row.step, row.moves, row.modifiers,
                                  [&] { path.push_back (k.knob->getValue()); });

            const auto trace = k.id + ", " + row.what;
            for (size_t i = 1; i < path.size(); ++i)
                EXPECT_TRUE (up ? path[i] >= path[i - 1] : path[i] <= path[i - 1])
                    << trace << ": move " << i << " went from " << path[i - 1] << " to " << path[i];
            EXPECT_NEAR (k.knob->getValue(), row.expected, 1e-6) << trace;
            EXPECT_NEAR (value (k.id), row.expected, 1e-6) << trace;
        }
    }
}
// A NaN from the host (JUCE's clamps let it through) must not reach a knob: a knob given NaN posts
// its value to itself again and again, and the message loop, which empties its queue before it
// returns, never returns. Sent to every parameter with the editor open, and before it opens.
TEST_F (EditorKnobs, ANanFromTheHostLeavesEveryKnobFiniteAndTheMessageLoopFree)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const auto expectFinite = [this] (const juce::String& trace) {
        for (const auto& id : processor->paramIDs)
        {
            EXPECT_TRUE (std::isfinite (value (id))) << trace << ": " << id;
            EXPECT_TRUE (std::isfinite (processor->valueTreeState->getRawParameterValue (id)->load())) << trace << ": " << id;
        }
        // Checked before the loop runs: a knob holding NaN would keep it from returning.
        for (const auto& k : knobs)
            ASSERT_TRUE (std::isfinite (k.knob->getValue())) << trace << ": the knob of " << k.id;
    };

    for (const auto& id : processor->paramIDs)
    {
        set (id, 0.6f);
        set (id, nan);
        ASSERT_NO_FATAL_FAILURE (expectFinite ("NaN on " + id));
        pumpMessagesWithWatchdog (50);
    }
    for (const auto& k : knobs)
    {
        // A knob whose parameter took NaN still drives it.
        set (k.id, 0.25f);
        EXPECT_NEAR (k.knob->getValue(), 0.25, 1e-6) << k.id;
    }

    editor.reset();
    for (const auto& id : processor->paramIDs)
    {
        set (id, 0.6f);
        set (id, nan);
    }
    for (int band = 0; band < 3; ++band)
        set (processor->paramIDs[ParameterTable::fxTypeOffset + band * ParameterTable::bandRows], (float) types[band] / 28.0f);
    openEditor();
    ASSERT_NO_FATAL_FAILURE (collectKnobs());
    ASSERT_NO_FATAL_FAILURE (expectFinite ("NaN sent before the editor opened"));
    pumpMessagesWithWatchdog (50);
}
} // namespace
