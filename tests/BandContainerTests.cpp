/*
 * Drives one band container (the band strip above its effect-slot panel) on top of a test
 * processor. The tests check its layout and paint at two editor sizes, its component IDs, and how
 * a stored slot-order code becomes the panel's order. They also check that moves reach the
 * processor only as a change of the hidden label's text, which a spy listener records. Finally,
 * they cover which button IDs and slot commands it obeys, and what it ignores.
 */
#include "GuiTestSupport.h"
#include "KuTRESK_BandMainAndFxPanel.h"
#include "ProcessorTestSupport.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace T = KuTRESK_EffectTypeTables;
using GuiTest::pixelIs;

// The editor's side of the hidden slot-order labels: which band published which code.
struct LabelSpy : juce::Label::Listener
{
    // Each text the label announced, in order.
    juce::StringArray published;
    juce::String codes() const { return published.joinIntoString (","); }
    // The component ID of the label behind each announcement, kept in step with published.
    juce::StringArray ids;

    void labelTextChanged (juce::Label* label) override
    {
        published.add (label->getText());
        ids.add (label->getComponentID());
    }
};

// Each call to open replaces the previous container, so a test can reopen it for another band or
// stored order.
class BandContainerTest : public TextInk::EmbeddedFontsTest
{
public:
    TestProcessor p;
    LabelSpy spy;
    std::unique_ptr<KuTRESK_BandMainAndFxPanel> container;

    // As the main panel builds it, with the processor's stored slot order set first.
    KuTRESK_BandMainAndFxPanel& open (int band = 0, juce::var storedOrder = 12345)
    {
        // The constructor reads the stored order, so it has to be in place before the container is
        // built.
        p->slotOrderValues[band] = storedOrder;
        container = std::make_unique<KuTRESK_BandMainAndFxPanel> (*p->valueTreeState, nullptr, &spy, band,
                                                                  p->slotOrderValues[band], p->isLoadingPreset);
        container->setSize (271, 243);
        return *container;
    }

    // Position i holds the effect index at that position, that is, the code's digit minus one:
    // 52341 gives {4, 1, 2, 3, 0}.
    std::vector<int> order() const
    {
        return { container->slotOrder.begin(), container->slotOrder.end() };
    }

    // The value in the parameter's own units, to compare with an effect type's default table.
    float knobParameter (int k) { return p.param ("lowband_fx1knob" + juce::String (k)).convertFrom0to1 (p.value ("lowband_fx1knob" + juce::String (k))); }
    float buttonParameter (int k) { return p.value ("lowband_fx1button" + juce::String (k)); }
};

const juce::Colour white (0xffffffff);
} // namespace

TEST_F (BandContainerTest, StacksStripAboveSlotPanelAtBothEditorSizes)
{
    auto& c = open();
    GuiTest::expectBounds (c, {
        { 271, 243, { "band strip", *c.bandMain }, { 0, 0, 271, 139 } },
        { 271, 243, "lowband_slot1", { 0, 142, 271, 100 } },
        { 217, 190, { "band strip", *c.bandMain }, { 0, 0, 217, 109 } },
        { 217, 190, "lowband_slot1", { 0, 112, 217, 77 } },
        // A narrow container: the gap would round to 1, so it is 2.
        { 100, 100, "lowband_slot1", { 0, 59, 100, 40 } },
    });
}

TEST_F (BandContainerTest, NamesSlotPanelAndLabelByBand)
{
    const char* const names[] = { "lowband", "midband", "highband" };
    for (int band = 0; band < 3; ++band)
    {
        auto& c = open (band);
        EXPECT_EQ (c.effectPanel->getComponentID(), juce::String (names[band]) + "_slot1");
        EXPECT_EQ (c.slotOrderLabel.getComponentID(), names[band]);
        EXPECT_EQ (c.effectPanel->getParentComponent(), &c);
        EXPECT_EQ (c.bandMain->bandIndex, band);
        // The label is never part of the tree.
        EXPECT_EQ (c.slotOrderLabel.getParentComponent(), nullptr);
        EXPECT_TRUE (c.isOpaque());
        EXPECT_TRUE (c.effectPanel->isOpaque());
    }
}

// At 271 by 243 the strip fills rows 0 to 138 and the slot panel rows 142 to 241. Rows 139 to 141
// (the gap) and row 242 are therefore left to the container's white.
TEST_F (BandContainerTest, WhiteShowsInTheGapAndTheBottomRow)
{
    auto& c = open();
    const auto image = GuiTest::snapshot (c);
    for (int y : { 139, 140, 141, 242 })
        for (int x : { 0, 135, 270 })
            EXPECT_TRUE (pixelIs (image, x, y, white)) << x << ", " << y;
    EXPECT_FALSE (GuiTest::coloursClose (GuiTest::colourAt (image, 135, 100), white));
    EXPECT_FALSE (GuiTest::coloursClose (GuiTest::colourAt (image, 135, 200), white));
}

// The container takes the stored order, but its label keeps "12345" and announces nothing until a
// move.
TEST_F (BandContainerTest, StoredOrderIsTakenButTheLabelStartsUnchanged)
{
    auto& c = open (1, 52341);
    EXPECT_EQ (order(), (std::vector<int> { 4, 1, 2, 3, 0 }));
    EXPECT_EQ (c.slotOrderLabel.getText(), "12345");
    EXPECT_EQ (c.getSlotOrderCode(), 52341);
    EXPECT_TRUE (spy.published.isEmpty());

    // The stored value may arrive as text.
    open (2, " 21345");
    EXPECT_EQ (order(), (std::vector<int> { 1, 0, 2, 3, 4 }));
}

TEST_F (BandContainerTest, MovesPublishTheNewCodeThroughTheLabel)
{
    struct Move
    {
        int slot;
        bool up;
    };
    struct Case
    {
        int stored;
        int takenLater; // 0: no setSlotOrder
        std::vector<Move> moves;
        juce::StringArray expected;
    };
    // moveSlot (s, up) moves effect s + 1 one position forward (up) or back and wraps between the
    // first and last positions. On 12345, slot 0 up gives 52341; moving up again from position 4
    // gives 52314. On 52341, slot 0 down swaps positions 4 and 0 and gives 12345.
    const std::vector<Case> cases {
        { 12345, 0, { { 0, true }, { 0, true } }, { "52341", "52314" } },
        { 12345, 0, { { 0, false }, { 0, false } }, { "21345", "23145" } },
        // Back at 12345 the label's text is unchanged: nothing reaches the listener, so the
        // processor keeps 52341.
        { 52341, 0, { { 0, false } }, {} },
        { 52341, 12345, { { 0, false } }, { "21345" } },
        { 12345, 0, { { 4, false }, { 4, true } }, { "52341", "12345" } },
        { 12345, 0, { { 2, true }, { 2, false } }, { "13245", "12345" } },
    };

    for (const auto& test : cases)
    {
        spy.published.clear();
        auto& c = open (0, test.stored);
        if (test.takenLater != 0)
            c.setSlotOrder (test.takenLater);
        for (const auto& move : test.moves)
            c.moveSlot (move.slot, move.up);
        EXPECT_EQ (spy.codes(), test.expected.joinIntoString (",")) << "stored " << test.stored;
    }
    EXPECT_TRUE (spy.ids.contains ("lowband"));
}

// setSlotOrder only replaces the order: the label, and with it the processor's stored value, stays
// as it was.
TEST_F (BandContainerTest, SetSlotOrderPublishesNothing)
{
    auto& c = open();
    c.setSlotOrder (21345);
    EXPECT_EQ (order(), (std::vector<int> { 1, 0, 2, 3, 4 }));
    EXPECT_EQ (c.slotOrderLabel.getText(), "12345");
    EXPECT_EQ (p->slotOrderValues[0].getValue(), juce::var (12345));
    EXPECT_TRUE (spy.published.isEmpty());
}

// The panel's second and third buttons carry the IDs Up0 and Down0. triggerClick delivers its
// click through the message loop, so each click has to be pumped before it is announced.
TEST_F (BandContainerTest, UpAndDownButtonsOfTheSlotPanelMoveSlotZero)
{
    auto& c = open();
    auto& up = *c.effectPanel->buttons[1];
    auto& down = *c.effectPanel->buttons[2];
    ASSERT_EQ (up.getComponentID(), "Up0");
    ASSERT_EQ (down.getComponentID(), "Down0");

    up.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return spy.published.size() == 1; }));
    down.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return spy.published.size() == 2; }));
    EXPECT_EQ (spy.codes(), "52341,12345");
}

// Traced from 12345: Up3 gives 12435; Down4 wraps effect 5 to the front, giving 52341; Up4 wraps
// it back to the end. Each expectation reads the label directly, so it does not depend on the
// listener.
TEST_F (BandContainerTest, ButtonDispatchByComponentId)
{
    auto& c = open();
    juce::TextButton button;
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "Up3", "12435" }, { "Down3", "12345" }, { "Down4", "52341" }, { "Up4", "12345" },
        { "Up1", "21345" }, { "Down1", "12345" },
    };
    for (const auto& [id, code] : cases)
    {
        button.setComponentID (id);
        c.buttonClicked (&button);
        EXPECT_EQ (c.slotOrderLabel.getText(), code) << id;
    }

    spy.published.clear();
    // An index past 4, a missing index, lower case, an empty ID, another control's ID and a null
    // button must all leave the order alone.
    for (const char* id : { "Up5", "Down", "up0", "", "lowband_mute" })
    {
        button.setComponentID (id);
        c.buttonClicked (&button);
    }
    c.buttonClicked (nullptr);
    EXPECT_TRUE (spy.published.isEmpty());
    EXPECT_EQ (order(), (std::vector<int> { 0, 1, 2, 3, 4 }));
}

TEST_F (BandContainerTest, OrderThatIsNoPermutationIsLeftAlone)
{
    // 0 is what an unreadable stored value parses to: every position becomes -1.
    for (const auto& stored : { juce::var (0), juce::var ("garbage"), juce::var (11111), juce::var (99999),
                                juce::var (-12345), juce::var (123456), juce::var (12344) })
    {
        spy.published.clear();
        auto& c = open (0, stored);
        const auto before = order();
        // Slots -1 and 5 lie outside 0 to 4, so the loop also covers out-of-range indices along
        // with the bad orders.
        for (int slot = -1; slot <= 5; ++slot)
            for (const bool up : { true, false })
                c.moveSlot (slot, up);
        EXPECT_EQ (order(), before) << stored.toString();
        EXPECT_TRUE (spy.published.isEmpty()) << stored.toString();
        EXPECT_EQ (c.slotOrderLabel.getText(), "12345");

        // A good order taken afterwards moves again.
        c.setSlotOrder (12345);
        c.moveSlot (0, false);
        EXPECT_EQ (spy.codes(), "21345") << stored.toString();
    }
}

TEST_F (BandContainerTest, SlotCommandLoadsTheCurrentTypesDefaultsOnlyForSlot1)
{
    const int chorus = 5;
    // The effect-type parameter runs from 0 to 28, so type 5 is set as 5 / 28 in normalised form.
    p.set ("lowband_fxslot1", (float) chorus / 28.0f);
    auto& c = open();
    ASSERT_EQ (c.effectPanel->currentFxType, chorus);

    const float moved[] = { 0.11f, 0.22f, 0.33f, 0.44f, 0.55f };
    for (int k = 1; k <= 5; ++k)
        p.set ("lowband_fx1knob" + juce::String (k), moved[k - 1]);
    for (int k = 1; k <= 4; ++k)
        p.set ("lowband_fx1button" + juce::String (k), 1.0f);
    pumpMessages (10);

    const auto expectUntouched = [&] (const char* what)
    {
        for (int k = 1; k <= 5; ++k)
            EXPECT_FLOAT_EQ (knobParameter (k), moved[k - 1]) << what << " knob " << k;
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ (buttonParameter (k), 1.0f) << what << " button " << k;
    };

    // A slot command must be named exactly "slot1" and must carry a value other than "0". A wrong
    // name, a "0" value, or any other casing leaves every knob and button as it was.
    for (const auto& [property, value] : std::vector<std::pair<const char*, const char*>> {
             { "slot1", "0" }, { "slot2", "1" }, { "", "1" }, { "slot", "1" }, { "Slot1", "1" } })
    {
        c.handleSlotCommand (property, value);
        pumpMessages (5);
        expectUntouched (property);
    }

    c.handleSlotCommand ("slot1", "1");
    pumpMessages (10);
    // Each type's defaults list its five knobs first and then its four buttons. A button default
    // above zero means on.
    const auto& defaults = T::effectTypeRow (chorus).defaults;
    for (int k = 1; k <= 5; ++k)
        EXPECT_FLOAT_EQ (knobParameter (k), defaults[k - 1]) << "knob " << k;
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ (buttonParameter (k), defaults[4 + k] > 0.0f ? 1.0f : 0.0f) << "button " << k;
    EXPECT_EQ (p.value ("lowband_fxslot1"), (float) chorus / 28.0f);
}

// The panel picks up the new type once messages are pumped, and the command uses that type's
// defaults instead of those of the type it opened with.
TEST_F (BandContainerTest, SlotCommandFollowsATypeChangedAfterOpening)
{
    auto& c = open();
    const int gate = 20;
    p.set ("lowband_fxslot1", (float) gate / 28.0f);
    ASSERT_TRUE (pumpUntil ([&] { return c.effectPanel->currentFxType == gate; }));

    for (int k = 1; k <= 5; ++k)
        p.set ("lowband_fx1knob" + juce::String (k), 0.0f);
    c.handleSlotCommand ("slot1", "yes");
    pumpMessages (10);
    const auto& defaults = T::effectTypeRow (gate).defaults;
    for (int k = 1; k <= 5; ++k)
        EXPECT_FLOAT_EQ (knobParameter (k), defaults[k - 1]) << "knob " << k;
}
