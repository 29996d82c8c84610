#pragma once

#include "KuTRESK_CLAF_FxPanel_FlatMenu.h"
#include "KuTRESK_EffectTypeTables.h"
#include "KuTRESK_FxKnobValuePopupDisp.h"
#include "KuTRESK_GuiCommon.h"

#include <array>
#include <functional>
#include <memory>

// The controls of a band's effect slot panel and the operations that apply an effect type to
// them: five effect knobs, the slot on/off button, the effect menu, the (unplaced) slot-order
// buttons, four effect buttons and the two arrows, every one bound to the band's effect-slot
// parameters. Painting, layout and the menu, arrow and sync handling are the derived panel's.
//
// Arrays of the panel base, by index: buttons = on/off, Up, Down, effect button 1; comboBoxes =
// the effect menu; sliderAttachments = knobs 1..5; buttonAttachments = on/off, effect buttons
// 1..4.
class KuTRESK_EffectPanel_UiPartsHandler : public KuTRESK_GuiCommon
{
public:
    // The effect menu. What the user does in it (an item chosen in its list, a step with the
    // arrow keys) goes to onUserPick, apart from the selection changes its parameter attachment
    // makes: a type change from the host, undo, a state load or automation is told apart from
    // the user's by the path it takes, never by when its notification arrives.
    class EffectMenu : public juce::ComboBox
    {
    public:
        explicit EffectMenu (const juce::String& name);

        // An item whose choice in the list calls onUserPick (item ID) instead of selecting it.
        void addPickableItem (const juce::String& text, int itemId);

        bool keyPressed (const juce::KeyPress& key) override;

        std::function<void (int itemId)> onUserPick;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectMenu)
    };

    // band: 0 low, 1 mid, 2 high.
    KuTRESK_EffectPanel_UiPartsHandler (juce::AudioProcessorValueTreeState& state, int band);
    ~KuTRESK_EffectPanel_UiPartsHandler() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    // A panel left translucent is made opaque again.
    void mouseUp (const juce::MouseEvent&) override;

    void buildKnobLabelTable();

    // Colours the controls for currentFxType and gives the knobs its labels.
    void applyEffectLook();

    // Shows, hides and places the knobs for type and the effect buttons for currentFxType, and
    // sets the caption of effect button 1.
    void layoutForEffect (int type);

    // Sets the knob and button parameters of the band to the type's defaults (the controls
    // follow through their attachments) and makes each default the knob's double-click value.
    // A value outside the menu's 0..28 does nothing.
    void loadEffectDefaults (int type);

    // The effect type the menu shows: its selected item ID - 1, or None while it shows no item,
    // so that no table is ever indexed with -1.
    int getMenuEffectType() const;

    // The parameter IDs of this band's slot: knob 1..5, effect button 1..4.
    juce::String knobParameterId (int knob) const;
    juce::String buttonParameterId (int button) const;

    KuTRESK_CLAF_FxPanel_FlatMenu fxMenuLookAndFeel;
    juce::Array<juce::Colour> fxColours;
    int slotIndex = 0;
    int currentFxType = 0;
    std::array<juce::Array<float>, KuTRESK_EffectTypeTables::defaultsTableSize> fxDefaults;
    juce::OwnedArray<KuTRESK_FxKnobValuePopupDisp> fxKnobs;
    std::array<juce::StringArray, KuTRESK_EffectTypeTables::numMenuValues> knobLabels;
    std::unique_ptr<juce::TextButton> fxButton2, fxButton3, fxButton4;
    juce::TextButton leftButton, rightButton;

protected:
    // The user picked the type in the effect menu; the derived panel acts on it.
    virtual void effectMenuPicked (int type);

    // Layout values: the single-precision product of a proportion and a size, rounded to the
    // nearest integer with ties to even (r) or truncated toward zero (t).
    static int r (float proportion, int size);
    static int t (float proportion, int size);

    // Deletes the attachments, then the knobs, buttons and menu they bind (each array from its
    // last entry): attachments go before their controls, controls before their look-and-feels.
    void deleteControls();

    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::String bandName; // "lowband", "midband" or "highband"

private:
    // Sets a parameter the way a user gesture does, so that the host records it and the
    // attached control follows at once; an unchanged value sends nothing.
    void setParameterAsGesture (const juce::String& id, float value);

    void placeButtonUnderKnob (juce::Button& button, int knob, int width, int height, int top);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_EffectPanel_UiPartsHandler)
};
