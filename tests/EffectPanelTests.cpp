#include "KuTRESK_EffectPanelMain.h"
#include "ProcessorTestSupport.h"
#include "TextInkTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
namespace T = KuTRESK_EffectTypeTables;
using GuiTest::pixelIs;

constexpr int numTypes = T::numMenuValues;

// The host's view of the processor: which parameter changes it heard, and whether each came
// inside a change gesture.
struct HostRecorder : juce::AudioProcessorListener
{
    int openGestures = 0;
    std::map<int, std::vector<bool>> changesInsideGesture; // by parameter index

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        changesInsideGesture[index].push_back (openGestures > 0);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++openGestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { --openGestures; }
};

// What the effect menu's list does when the user chooses an item: its item's callback first,
// and the selection only when the callback leaves it to the menu.
void chooseInList (juce::ComboBox& menu, int itemId)
{
    for (juce::PopupMenu::MenuItemIterator it (*menu.getRootMenu()); it.next();)
    {
        auto& item = it.getItem();
        if (item.itemID != itemId)
            continue;
        const bool menuSelects = item.customCallback == nullptr || item.customCallback->menuItemTriggered();
        if (menuSelects)
            menu.setSelectedId (itemId);
        return;
    }
    ADD_FAILURE() << "no item " << itemId;
}

class EffectPanelTest : public TextInk::EmbeddedFontsTest
{
public:
    TestProcessor p;
    std::unique_ptr<KuTRESK_EffectPanelMain> panel;

    // As the band container builds it: at 271 x 100, its size in a 271 x 243 band container.
    void openPanel (int width = 271, int height = 100)
    {
        panel = std::make_unique<KuTRESK_EffectPanelMain> (*p->valueTreeState, 0);
        panel->startUp (p->isLoadingPreset);
        panel->setComponentID ("lowband_slot1");
        panel->setSize (width, height);
    }

    // Lets JUCE deliver what it posts (attachment updates from other threads, click messages,
    // the processor's timers) before parameters are read.
    static void settle (int milliseconds = 10) { pumpMessages (milliseconds); }

    juce::ComboBox& menu() { return *panel->comboBoxes[0]; }
    juce::Button& onOff() { return *panel->buttons[0]; }
    juce::Button& fxButton (int k)
    {
        switch (k)
        {
            case 1: return *panel->buttons[3];
            case 2: return *panel->fxButton2;
            case 3: return *panel->fxButton3;
            default: return *panel->fxButton4;
        }
    }

    static juce::String knobId (int k) { return "lowband_fx1knob" + juce::String (k); }
    static juce::String buttonId (int k) { return "lowband_fx1button" + juce::String (k); }
    float knob (int k) { return p.value (knobId (k)); }
    float button (int k) { return p.value (buttonId (k)); }
    int typeParameter() { return juce::roundToInt (p.value ("lowband_fxslot1") * 28.0f); }

    void setTypeFromHost (int type) { p.set ("lowband_fxslot1", (float) type / 28.0f); }

    // Knob and button values no type's defaults hold.
    void setOddValues()
    {
        const float knobs[] = { 0.11f, 0.22f, 0.33f, 0.44f, 0.55f };
        const float buttonValues[] = { 1.0f, 0.0f, 1.0f, 1.0f };
        for (int k = 1; k <= 5; ++k)
            p.set (knobId (k), knobs[k - 1]);
        for (int k = 1; k <= 4; ++k)
            p.set (buttonId (k), buttonValues[k - 1]);
    }

    std::vector<float> slotValues()
    {
        std::vector<float> values;
        for (int k = 1; k <= 5; ++k)
            values.push_back (knob (k));
        for (int k = 1; k <= 4; ++k)
            values.push_back (button (k));
        return values;
    }

    void expectDefaultsOf (int type)
    {
        const auto& d = T::effectTypeRow (type).defaults;
        for (int k = 1; k <= 5; ++k)
            EXPECT_FLOAT_EQ (knob (k), d[k - 1]) << "knob " << k << " of type " << type;
        for (int k = 1; k <= 4; ++k)
            EXPECT_FLOAT_EQ (button (k), d[4 + k] > 0.0f ? 1.0f : 0.0f) << "button " << k << " of type " << type;
    }

    int visibleKnobs()
    {
        int n = 0;
        for (auto* knob : panel->fxKnobs)
            n += knob->isVisible() ? 1 : 0;
        return n;
    }
};

juce::Colour colourOf (juce::Component& c, int id) { return c.findColour (id); }
} // namespace

//==============================================================================
// Choosing a type

TEST_F (EffectPanelTest, ChoosingChorusInTheMenuAppliesItsLookLabelsAndDefaults)
{
    setTypeFromHost (1);
    setOddValues();
    openPanel();

    HostRecorder host;
    p->addListener (&host);
    chooseInList (menu(), 6);
    settle();
    p->removeListener (&host);

    EXPECT_EQ (typeParameter(), 5);
    EXPECT_EQ (panel->currentFxType, 5);
    expectDefaultsOf (5);
    EXPECT_FLOAT_EQ (knob (1), 0.3f);
    EXPECT_FLOAT_EQ (button (1), 1.0f);

    // The host heard the type and every changed value, each inside a gesture.
    for (const auto& id : juce::StringArray { "lowband_fxslot1", knobId (1), knobId (2), knobId (3), knobId (4),
                                              knobId (5), buttonId (3), buttonId (4) })
    {
        const auto& changes = host.changesInsideGesture[p.param (id).getParameterIndex()];
        ASSERT_FALSE (changes.empty()) << id;
        for (bool inside : changes)
            EXPECT_TRUE (inside) << id;
    }
    EXPECT_EQ (host.openGestures, 0);

    // Labels, colours, caption under knob 2; the attached controls moved with the parameters.
    const juce::StringArray labels { "Rate", "Mod", "FB", "Gain", "D/W" };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (panel->fxKnobs[i]->getName(), labels[i]);
        EXPECT_EQ (colourOf (*panel->fxKnobs[i], juce::Slider::thumbColourId), juce::Colour (0xff60b4f6));
        EXPECT_TRUE (panel->fxKnobs[i]->isVisible());
        EXPECT_EQ (panel->fxKnobs[i]->fxType, 5);
    }
    EXPECT_DOUBLE_EQ (panel->fxKnobs[0]->getValue(), (double) 0.3f);
    EXPECT_DOUBLE_EQ (panel->fxKnobs[0]->getDoubleClickReturnValue(), (double) 0.3f);
    EXPECT_TRUE (fxButton (1).getToggleState());
    EXPECT_TRUE (panel->fxKnobs[0]->tempoSync); // button 1 on, whatever its caption

    EXPECT_EQ (fxButton (1).getButtonText(), "Width");
    EXPECT_TRUE (fxButton (1).isVisible());
    EXPECT_EQ (fxButton (1).getBounds(), juce::Rectangle<int> (64, 82, 35, 14));
    for (int k = 2; k <= 4; ++k)
        EXPECT_FALSE (fxButton (k).isVisible());

    EXPECT_EQ (colourOf (onOff(), juce::TextButton::buttonOnColourId), juce::Colour (0xff2196f3));
    EXPECT_EQ (colourOf (fxButton (1), juce::TextButton::buttonOnColourId), juce::Colour (0xff60b4f6));
    EXPECT_EQ (colourOf (fxButton (4), juce::TextButton::buttonOnColourId), juce::Colour (0xff60b4f6));
    EXPECT_EQ (colourOf (menu(), juce::ComboBox::backgroundColourId), juce::Colour (0xff2196f3));
    for (auto* arrow : { &panel->leftButton, &panel->rightButton })
    {
        EXPECT_EQ (colourOf (*arrow, juce::TextButton::buttonColourId), juce::Colour (0xff2196f3));
        EXPECT_EQ (colourOf (*arrow, juce::TextButton::textColourOffId), juce::Colour (0xff121212));
    }
    EXPECT_EQ (colourOf (*panel->buttons[1], juce::TextButton::buttonColourId), juce::Colour (0xff121212));

    // Background, header strip 24 high, slot number box (4, 4, 16, 16) with its outline.
    const auto image = GuiTest::snapshot (*panel);
    EXPECT_TRUE (pixelIs (image, 268, 90, juce::Colour (0xff2196f3)));
    EXPECT_TRUE (pixelIs (image, 268, 24, juce::Colour (0xff2196f3)));
    EXPECT_TRUE (pixelIs (image, 268, 23, juce::Colour (0xff1664a2)));
    EXPECT_TRUE (pixelIs (image, 250, 0, juce::Colour (0xff1664a2)));
    EXPECT_TRUE (pixelIs (image, 5, 5, juce::Colour (0xff2196f3)));
    EXPECT_TRUE (pixelIs (image, 4, 12, juce::Colour (0xff121212)));
    EXPECT_TRUE (pixelIs (image, 19, 12, juce::Colour (0xff121212)));
    EXPECT_TRUE (pixelIs (image, 3, 12, juce::Colour (0xff1664a2)));
    EXPECT_GT (GuiTest::countPixels (image, { 5, 5, 14, 14 }, juce::Colour (0xff040404), 60), 0); // the "1"

    // Nothing arrives later to change a value again.
    const auto values = slotValues();
    settle (100);
    EXPECT_EQ (slotValues(), values);
}

TEST_F (EffectPanelTest, EveryUserPathLoadsThePickedTypesDefaults)
{
    struct Path
    {
        const char* name;
        std::function<void (EffectPanelTest&)> pick;
        int expectedType;
    };
    const Path paths[] = {
        { "list item", [] (EffectPanelTest& f) { chooseInList (f.menu(), 23); }, 22 },
        { "arrow key down", [] (EffectPanelTest& f) { f.menu().keyPressed (juce::KeyPress (juce::KeyPress::downKey)); }, 2 },
        { "arrow key up", [] (EffectPanelTest& f) { f.menu().keyPressed (juce::KeyPress (juce::KeyPress::upKey)); }, 0 },
        { ">", [] (EffectPanelTest& f) { f.panel->buttonClicked (&f.panel->rightButton); }, 2 },
        { "<", [] (EffectPanelTest& f) { f.panel->buttonClicked (&f.panel->leftButton); }, 0 },
        { "slot menu", [] (EffectPanelTest& f) { f.panel->chooseEffectType (16); }, 16 },
    };

    setTypeFromHost (1);
    openPanel();

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path.name);
        setTypeFromHost (1);
        setOddValues();
        settle();

        path.pick (*this);
        settle();
        EXPECT_EQ (typeParameter(), path.expectedType);
        EXPECT_EQ (panel->currentFxType, path.expectedType);
        expectDefaultsOf (path.expectedType);
    }

    // Picking the type already shown changes nothing.
    setOddValues();
    const auto values = slotValues();
    chooseInList (menu(), 17);
    panel->chooseEffectType (16);
    settle();
    EXPECT_EQ (slotValues(), values);
}

// A pick and the defaults it loads are one undo step: undoing it brings back the type and the
// values the user had, and loads nothing.
TEST_F (EffectPanelTest, UndoOfAPickRestoresTypeAndValuesTogether)
{
    setTypeFromHost (1);
    setOddValues();
    openPanel();
    const auto values = slotValues();
    p->valueTreeState->copyState();
    p->undoManager->beginNewTransaction();

    chooseInList (menu(), 6);
    p->valueTreeState->copyState();
    settle();
    expectDefaultsOf (5);

    ASSERT_TRUE (p->undoManager->undo());
    settle();
    EXPECT_EQ (typeParameter(), 1);
    EXPECT_EQ (panel->currentFxType, 1);
    EXPECT_EQ (slotValues(), values);
}

TEST_F (EffectPanelTest, PickWhileAPresetFileLoadsChangesLookButNoValue)
{
    setTypeFromHost (1);
    setOddValues();
    openPanel();
    const auto values = slotValues();

    p->isLoadingPreset = true;
    chooseInList (menu(), 6);
    settle();

    EXPECT_EQ (typeParameter(), 5);
    EXPECT_EQ (colourOf (menu(), juce::ComboBox::backgroundColourId), juce::Colour (0xff2196f3));
    EXPECT_EQ (panel->fxKnobs[0]->getName(), "Rate");
    EXPECT_EQ (slotValues(), values);
}

//==============================================================================
// Type changes that are not the user's

// The host, automation on the audio thread and undo change the type through its parameter:
// the panel follows, and every knob and button keeps its value.
TEST_F (EffectPanelTest, TypeChangesFromHostAutomationAndUndoChangeNoOtherValue)
{
    struct Source
    {
        const char* name;
        std::function<void (TestProcessor&)> change;
        int expectedType;
    };
    const Source sources[] = {
        { "host", [] (TestProcessor& tp) { tp.set ("lowband_fxslot1", 5.0f / 28.0f); }, 5 },
        { "automation on the audio thread",
          [] (TestProcessor& tp) { std::thread ([&tp] { tp.set ("lowband_fxslot1", 6.0f / 28.0f); }).join(); }, 6 },
        { "undo",
          [] (TestProcessor& tp)
          {
              tp->valueTreeState->copyState();
              tp->undoManager->beginNewTransaction();
              tp.set ("lowband_fxslot1", 7.0f / 28.0f);
              tp->valueTreeState->copyState();
              tp->undoManager->beginNewTransaction();
              pumpMessages (20);
              tp->undoManager->undo();
          },
          1 },
    };

    setTypeFromHost (1);
    openPanel();

    for (const auto& source : sources)
    {
        SCOPED_TRACE (source.name);
        setTypeFromHost (1);
        setOddValues();
        settle();
        const auto values = slotValues();

        source.change (p);
        ASSERT_TRUE (pumpUntil ([&] { return panel->currentFxType == source.expectedType; }, 1000));
        settle();

        EXPECT_EQ (typeParameter(), source.expectedType);
        EXPECT_EQ (menu().getSelectedId(), source.expectedType + 1);
        EXPECT_EQ (slotValues(), values);
    }
}

// A host restoring a project (on its own thread or the message thread), an A/B switch and a
// slot paste bring their own values with the type: the open panel keeps every one of them.
TEST_F (EffectPanelTest, StateLoadWithThePanelOpenKeepsEveryStoredValue)
{
    // The stored session: Chorus with values that are not Chorus's defaults, Delay elsewhere.
    setTypeFromHost (5);
    setOddValues();
    p.set ("midband_fxslot1", 1.0f / 28.0f);
    p.set ("midband_fx1knob1", 0.77f);
    const auto stored = p->createStateXml();

    for (bool onHostThread : { false, true })
    {
        SCOPED_TRACE (onHostThread ? "host thread" : "message thread");

        // What the user has before the host restores the project.
        setTypeFromHost (1);
        p.set ("midband_fxslot1", 0.0f);
        for (int k = 1; k <= 5; ++k)
            p.set (knobId (k), 0.9f);
        openPanel();
        settle();

        if (onHostThread)
        {
            juce::MemoryBlock chunk;
            juce::AudioProcessor::copyXmlToBinary (stored, chunk);
            std::thread ([&] { p->setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
        }
        else
        {
            p->setStateFromXml (&stored);
        }

        // Past the processor's resend (80 ms) and the end of the loading period (300 ms).
        ASSERT_TRUE (pumpUntil ([&] { return panel->currentFxType == 5; }, 1000));
        ASSERT_TRUE (pumpUntil ([&] { return ! p->isStateBusy.load(); }, 2000));
        settle();

        for (const auto& id : p->paramIDs)
            EXPECT_FLOAT_EQ (p.value (id), (float) stored.getDoubleAttribute (id)) << id;
        EXPECT_EQ (panel->fxKnobs[0]->getName(), "Rate");
        EXPECT_DOUBLE_EQ (panel->fxKnobs[0]->getValue(), (double) 0.11f);
    }
}

TEST_F (EffectPanelTest, SnapshotSwitchAndSlotPasteKeepTheValuesTheyBring)
{
    setTypeFromHost (1);
    setOddValues();
    openPanel();

    // B holds Chorus with values of its own (the rest at the table's 0): switching to it loads
    // them, not Chorus's defaults.
    auto b = p->snapshots.getChildWithName ("snap_b");
    b.setProperty ("lowband_fxslot1", 5.0 / 28.0, nullptr);
    b.setProperty (knobId (1), 0.66, nullptr);
    p->switchSnapshot (1);
    settle();
    EXPECT_EQ (panel->currentFxType, 5);
    EXPECT_FLOAT_EQ (knob (1), 0.66f);
    EXPECT_FLOAT_EQ (knob (2), 0.0f);
    EXPECT_FLOAT_EQ (button (1), 0.0f);

    // Pasting the mid band's Delay onto this band brings the mid band's values.
    p.set ("midband_fxslot1", 1.0f / 28.0f);
    p.set ("midband_fx1knob2", 0.42f);
    p->copySourceSlot = "midband_slot1";
    p->pasteTargetSlot = "lowband_slot1";
    p->pasteSlotSettings();
    settle();
    EXPECT_EQ (panel->currentFxType, 1);
    EXPECT_FLOAT_EQ (knob (2), 0.42f);
    EXPECT_FLOAT_EQ (knob (1), p.value ("midband_fx1knob1"));
}

//==============================================================================
// Arrows

TEST_F (EffectPanelTest, ArrowsWrapAsTheMenuOrderSays)
{
    struct Step
    {
        int fromIndex; // -1: the menu shows no item
        bool left;
        int toIndex;
    };
    const Step steps[] = {
        { 0, true, 23 },  { 23, false, 0 }, { -1, true, 22 }, { -1, false, 0 },  { 5, true, 4 },
        { 5, false, 6 },  { 22, false, 23 }, { 24, true, 23 }, { 26, true, 25 }, { 28, true, 27 },
        { 24, false, 1 }, { 26, false, 3 }, { 28, false, 5 },
    };

    openPanel();
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.fromIndex) + (step.left ? " <" : " >"));
        setTypeFromHost (juce::jmax (0, step.fromIndex));
        settle();
        if (step.fromIndex < 0)
            menu().setSelectedId (0, juce::dontSendNotification);
        setOddValues();

        panel->buttonClicked (step.left ? &panel->leftButton : &panel->rightButton);
        settle();

        EXPECT_EQ (menu().getSelectedItemIndex(), step.toIndex);
        EXPECT_EQ (typeParameter(), step.toIndex);
        expectDefaultsOf (step.toIndex);
    }
}

//==============================================================================
// What each type shows

TEST_F (EffectPanelTest, NoEffectItemsShowNoControlsAndLoadZeros)
{
    setTypeFromHost (5);
    setOddValues();
    openPanel();

    for (int type : { 24, 28, 0 })
    {
        SCOPED_TRACE (type);
        setOddValues();
        chooseInList (menu(), type + 1);
        settle();

        EXPECT_EQ (typeParameter(), type);
        EXPECT_EQ (visibleKnobs(), 0);
        for (int k = 1; k <= 4; ++k)
            EXPECT_FALSE (fxButton (k).isVisible());
        EXPECT_FALSE (onOff().isVisible());
        for (int k = 1; k <= 5; ++k)
            EXPECT_FLOAT_EQ (knob (k), 0.0f);
        for (int k = 1; k <= 4; ++k)
            EXPECT_FLOAT_EQ (button (k), 0.0f);

        EXPECT_EQ (colourOf (menu(), juce::ComboBox::backgroundColourId), juce::Colour (0xff757575));
        EXPECT_EQ (colourOf (panel->leftButton, juce::TextButton::buttonColourId), juce::Colour (0xff808080));
        EXPECT_EQ (colourOf (panel->leftButton, juce::TextButton::textColourOffId), juce::Colour (0xff000000));
        EXPECT_EQ (colourOf (*panel->buttons[2], juce::TextButton::buttonColourId), juce::Colour (0xff808080));
        EXPECT_EQ (colourOf (*panel->fxKnobs[0], juce::Slider::thumbColourId), juce::Colour (0xff6c6c6c));
        EXPECT_EQ (panel->fxKnobs[0]->getTextFromValue (0.5), "");

        // Grey panel, "Select an effect" in a dashed box at (43, 42, 185, 36); the number box is
        // grey for None only.
        const auto image = GuiTest::snapshot (*panel);
        EXPECT_TRUE (pixelIs (image, 268, 90, juce::Colour (0xff323232)));
        EXPECT_TRUE (pixelIs (image, 268, 10, juce::Colour (0xff212121)));
        EXPECT_TRUE (pixelIs (image, 5, 5, juce::Colour (type == 0 ? 0xff787878 : 0xff323232)));
        const juce::Rectangle<int> area (43, 42, 185, 36);
        const auto text = TextInk::lightInkBounds (image, area.reduced (3), juce::Colour (0xff323232), 20);
        EXPECT_FALSE (text.isEmpty());
        EXPECT_NEAR (text.getCentreX(), area.getCentreX(), 2);
        EXPECT_NEAR (text.getCentreY(), area.getCentreY(), 3);
        EXPECT_NEAR (text.getHeight(), 0.7 * 20, 5); // font height 20
        // The dashed outline: its top edge (away from the round corners) is inked in part only.
        const juce::Rectangle<int> topEdge (48, 41, 175, 2);
        const int topInk = topEdge.getWidth() * topEdge.getHeight()
                           - GuiTest::countPixels (image, topEdge, juce::Colour (0xff323232), 8);
        EXPECT_GT (topInk, topEdge.getWidth() * 2 * 35 / 100);
        EXPECT_LT (topInk, topEdge.getWidth() * 2 * 90 / 100);
    }
}

// The layout of every type against the type tables: which knobs and effect buttons show, under
// which knob, and the texts that pick what buttons 1 and 4 draw.
TEST_F (EffectPanelTest, EveryTypeShowsTheControlsOfItsTableRow)
{
    openPanel();
    for (int type = 0; type < numTypes; ++type)
    {
        SCOPED_TRACE (type);
        setTypeFromHost (type);
        settle (5);
        const auto& row = T::effectTypeRow (type);

        ASSERT_EQ (panel->currentFxType, type);
        EXPECT_EQ (visibleKnobs(), row.knobsShown);
        for (int k = 0; k < row.knobsShown; ++k)
            EXPECT_EQ (panel->fxKnobs[k]->getBounds(), juce::Rectangle<int> (4 + 52 * k, 28, 51, 51));
        EXPECT_EQ (onOff().isVisible(), row.knobsShown > 0);
        EXPECT_EQ (fxButton (1).getButtonText(), juce::String (row.effectButton1Caption));

        for (int b = 1; b <= 4; ++b)
        {
            const int under = row.effectButtonUnderKnob[b - 1];
            EXPECT_EQ (fxButton (b).isVisible(), under > 0) << "button " << b;
            if (under > 0)
            {
                EXPECT_EQ (fxButton (b).getBounds(), juce::Rectangle<int> (12 + 52 * (under - 1), 82, 35, 14))
                    << "button " << b;
            }
        }
        if (juce::String (row.effectButton4Text).isNotEmpty())
        {
            EXPECT_EQ (fxButton (4).getButtonText(), juce::String (row.effectButton4Text));
        }
    }
}

// Laying out another type than the one shown: the knobs follow the type asked for, the effect
// buttons and caption the type shown.
TEST_F (EffectPanelTest, LayoutOfAnotherTypeKeepsTheButtonsOfTheShownType)
{
    setTypeFromHost (5);
    openPanel();

    panel->layoutForEffect (4); // Reverb: four knobs, no button of its own
    EXPECT_EQ (visibleKnobs(), 4);
    EXPECT_EQ (panel->fxKnobs[0]->fxType, 4);
    EXPECT_TRUE (fxButton (1).isVisible());
    EXPECT_EQ (fxButton (1).getButtonText(), "Width");
    EXPECT_EQ (fxButton (1).getX(), 64);

    panel->layoutForEffect (25);
    EXPECT_EQ (visibleKnobs(), 0);
    EXPECT_FALSE (fxButton (1).isVisible());
    EXPECT_FALSE (onOff().isVisible());
}

TEST_F (EffectPanelTest, MenuHasOneItemPerParameterValue)
{
    openPanel();
    ASSERT_EQ (menu().getNumItems(), numTypes);
    for (int type = 0; type < numTypes; ++type)
    {
        EXPECT_EQ (menu().getItemId (type), type + 1);
        EXPECT_EQ (menu().getItemText (type), juce::String (T::effectTypeRow (type).effectMenuText));
    }
    EXPECT_EQ (menu().getComponentID(), "fxmenu");
    EXPECT_EQ (fxButton (1).getComponentID(), "sync");
    EXPECT_EQ (panel->leftButton.getComponentID(), "left");
    EXPECT_EQ (panel->rightButton.getComponentID(), "right");
    EXPECT_EQ (panel->buttons[1]->getComponentID(), "Up0");
    EXPECT_EQ (panel->buttons[1]->getName(), "Up");
    EXPECT_EQ (panel->buttons[2]->getComponentID(), "Down0");
    EXPECT_EQ (panel->buttons[2]->getName(), "Down");

    // The attachment selects the item of every value of the parameter.
    for (int type : { 0, 13, 23, 24, 28 })
    {
        setTypeFromHost (type);
        EXPECT_EQ (menu().getSelectedId(), type + 1);
    }
}

//==============================================================================
// Sync, defaults, guards

TEST_F (EffectPanelTest, EffectButtonOneSetsKnobOnesSyncState)
{
    openPanel();
    panel->chooseEffectType (1);
    settle();
    auto& knob1 = *panel->fxKnobs[0];
    EXPECT_EQ (knob1.getTextFromValue (0.5), "173 ms");

    // A click on the button.
    fxButton (1).triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return knob1.tempoSync; }, 1000));
    EXPECT_EQ (knob1.getTextFromValue (0.5), "1/8");
    EXPECT_FLOAT_EQ (button (1), 1.0f);

    // The parameter (host, undo) moves it back through the attachment.
    p.set (buttonId (1), 0.0f);
    settle();
    EXPECT_FALSE (knob1.tempoSync);
    EXPECT_EQ (knob1.getTextFromValue (0.5), "173 ms");

    // Defaults turn it on for Chorus, whose button 1 is "Width".
    panel->chooseEffectType (5);
    settle();
    EXPECT_TRUE (knob1.tempoSync);
}

TEST_F (EffectPanelTest, OpeningOnASyncedDelayShowsNoteValues)
{
    setTypeFromHost (1);
    p.set (buttonId (1), 1.0f);
    openPanel();
    EXPECT_TRUE (panel->fxKnobs[0]->tempoSync);
    EXPECT_EQ (panel->fxKnobs[0]->getTextFromValue (0.5), "1/8");
}

TEST_F (EffectPanelTest, InitializeLoadsTheShownTypesDefaultsAndDoubleClickValues)
{
    setTypeFromHost (5);
    setOddValues();
    openPanel();
    EXPECT_DOUBLE_EQ (panel->fxKnobs[0]->getDoubleClickReturnValue(), 0.5);

    panel->loadEffectDefaults (panel->currentFxType);
    settle();
    expectDefaultsOf (5);
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ (panel->fxKnobs[k]->getDoubleClickReturnValue(), (double) T::effectTypeRow (5).defaults[k]);

    panel->loadEffectDefaults (-1); // outside the menu: nothing
    panel->loadEffectDefaults (numTypes);
    settle();
    expectDefaultsOf (5);
}

// A menu that shows no item must not index the tables with -1: the panel shows None.
TEST_F (EffectPanelTest, MenuWithoutSelectionShowsNone)
{
    setTypeFromHost (5);
    openPanel();

    // Left without a selection (the attachment would select an item again at once).
    menu().setSelectedId (0, juce::dontSendNotification);
    EXPECT_EQ (panel->getMenuEffectType(), 0);

    panel->setSize (217, 77); // lays out the type the menu shows
    EXPECT_EQ (visibleKnobs(), 0);
    EXPECT_FALSE (onOff().isVisible());

    panel->startUp (p->isLoadingPreset);
    EXPECT_EQ (panel->currentFxType, 0);
    EXPECT_EQ (panel->fxKnobs[0]->getName(), "---");
    EXPECT_EQ (panel->fxKnobs[0]->fxType, 0);

    setTypeFromHost (5);
    menu().setSelectedId (0, juce::dontSendNotification);
    panel->comboBoxChanged (&menu());
    EXPECT_EQ (panel->currentFxType, 0);
    EXPECT_TRUE (pixelIs (GuiTest::snapshot (*panel), 200, 70, juce::Colour (0xff323232)));
}

TEST_F (EffectPanelTest, PanelGoneBeforeItsMenuListReportsNothing)
{
    openPanel();
    const juce::PopupMenu list (*menu().getRootMenu()); // what an open list holds
    panel.reset();

    int triggered = 0;
    for (juce::PopupMenu::MenuItemIterator it (list); it.next();)
    {
        if (it.getItem().itemID == 6)
        {
            EXPECT_TRUE (it.getItem().customCallback->menuItemTriggered()); // nobody to pick
            ++triggered;
        }
    }
    EXPECT_EQ (triggered, 1);

    p.set ("lowband_fxslot1", 0.5f);
    settle();
    EXPECT_EQ (typeParameter(), 14);
}

TEST_F (EffectPanelTest, MouseUpMakesATranslucentPanelOpaque)
{
    openPanel();
    panel->setAlpha (0.4f);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent up (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, panel.get(), panel.get(),
                               juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    panel->mouseUp (up);
    EXPECT_EQ (panel->getAlpha(), 1.0f);
}

//==============================================================================
// Bounds

TEST_F (EffectPanelTest, BoundsAtTheSizesOfTheBandContainer)
{
    setTypeFromHost (1);
    openPanel();
    auto& knob = panel->fxKnobs;

    GuiTest::expectBounds (*panel, {
        // 271 x 100: the slot panel of a 271 x 243 band container (editor 1179 x 340).
        { 271, 100, { "on/off", onOff() }, { 26, 4, 33, 16 } },
        { 271, 100, "fxmenu", { 66, 4, 95, 16 } },
        { 271, 100, "left", { 166, 4, 15, 16 } },
        { 271, 100, "right", { 185, 4, 15, 16 } },
        { 271, 100, { "knob 1", *knob[0] }, { 4, 28, 51, 51 } },
        { 271, 100, { "knob 2", *knob[1] }, { 56, 28, 51, 51 } },
        { 271, 100, { "knob 3", *knob[2] }, { 108, 28, 51, 51 } },
        { 271, 100, { "knob 4", *knob[3] }, { 160, 28, 51, 51 } },
        { 271, 100, { "knob 5", *knob[4] }, { 212, 28, 51, 51 } },
        { 271, 100, "sync", { 12, 82, 35, 14 } },
        { 271, 100, "Up0", { 0, 0, 0, 0 } },
        { 271, 100, "Down0", { 0, 0, 0, 0 } },
        // 217 x 77: in a 217 x 190 container (editor 943 x 272).
        { 217, 77, { "on/off", onOff() }, { 21, 3, 26, 12 } },
        { 217, 77, "fxmenu", { 53, 3, 76, 12 } },
        { 217, 77, "left", { 133, 3, 12, 12 } },
        { 217, 77, "right", { 148, 3, 12, 12 } },
        { 217, 77, { "knob 1", *knob[0] }, { 3, 22, 41, 41 } },
        { 217, 77, { "knob 2", *knob[1] }, { 45, 22, 41, 41 } },
        { 217, 77, { "knob 3", *knob[2] }, { 87, 22, 41, 41 } },
        { 217, 77, { "knob 4", *knob[3] }, { 129, 22, 41, 41 } },
        { 217, 77, { "knob 5", *knob[4] }, { 171, 22, 41, 41 } },
        { 217, 77, "sync", { 9, 63, 28, 10 } },
    });

    // Buttons under knobs 2 and 4 at 271 x 100 (EnvDelay's button 2, PingPong's button 4).
    panel->setSize (271, 100);
    setTypeFromHost (2);
    EXPECT_EQ (fxButton (2).getBounds(), juce::Rectangle<int> (64, 82, 35, 14));
    setTypeFromHost (3);
    EXPECT_EQ (fxButton (4).getBounds(), juce::Rectangle<int> (168, 82, 35, 14));
}

//==============================================================================
// The real list: choosing an item of the open menu with the keyboard is a user pick.
TEST (EffectMenuDisplayTest, ChoosingAnItemOfTheOpenListLoadsItsDefaults)
{
    KUTRESK_REQUIRE_DISPLAY();

    KuCLAF_Base fonts;
    GuiTest::ScopedDefaultLookAndFeel asDefault (fonts);
    TestProcessor p;
    p.set ("lowband_fx1knob1", 0.9f);

    KuTRESK_EffectPanelMain panel (*p->valueTreeState, 0);
    panel.startUp (p->isLoadingPreset);
    panel.setBounds (60, 60, 271, 100);
    panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    panel.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return panel.isShowing(); }));

    auto& menu = *panel.comboBoxes[0];
    menu.showPopup();
    auto* modal = juce::ModalComponentManager::getInstance();
    ASSERT_TRUE (pumpUntil ([&] { return modal->getNumModalComponents() > 0; }));
    auto* list = modal->getModalComponent (0);
    ASSERT_NE (list, nullptr);

    // From "None" (selected, so highlighted) five steps down to "Chorus", then Return.
    for (int i = 0; i < 5; ++i)
        list->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_TRUE (pumpUntil ([&] { return modal->getNumModalComponents() == 0; }));
    pumpMessages (20);
    EXPECT_EQ (menu.getSelectedId(), 6);
    EXPECT_FLOAT_EQ (p.value ("lowband_fxslot1"), 5.0f / 28.0f);
    EXPECT_FLOAT_EQ (p.value ("lowband_fx1knob1"), 0.3f);
    EXPECT_FLOAT_EQ (p.value ("lowband_fx1button1"), 1.0f);

    panel.removeFromDesktop();
}
