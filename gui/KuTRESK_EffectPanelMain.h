#pragma once

#include "KuTRESK_EffectPanel_UiPartsHandler.h"

// A band's effect slot panel: the slot's controls (see the base) with their painting, layout and
// the handling of the effect menu, the arrows and the sync button. Its band container builds it,
// runs startUp, listens to its Up and Down buttons and gives it the band's slot name as
// component ID.
//
// A type the user picks here (an item of the effect menu, a step with the menu's arrow keys or
// the arrow buttons) or in the editor's slot menu (chooseEffectType) loads that type's default
// knob and button values. A type change that reaches the panel through the effect-type
// parameter (host, undo, a state or preset load, automation, A/B switch, paste) changes only what
// the panel shows, so the values stored with it stay as they are.
class KuTRESK_EffectPanelMain : public KuTRESK_EffectPanel_UiPartsHandler
{
public:
    KuTRESK_EffectPanelMain (juce::AudioProcessorValueTreeState& state, int band);
    ~KuTRESK_EffectPanelMain() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* menu) override;

    // What the band container runs once the panel is built: the processor's preset-loading flag
    // (Kutresk_freeAudioProcessor::isLoadingPreset), opacity, and the type the menu shows, laid
    // out without loading its defaults.
    void startUp (const juce::Value& processorIsLoadingPreset);

    // Shows the type the menu holds: look, value texts and layout; loads no defaults.
    void showMenuEffectType();

    // The user picks a type (0..28): the effect-type parameter takes it as one gesture, the
    // panel shows it and, unless a preset file is loading, loads its defaults. Picking the type
    // already shown does nothing.
    void chooseEffectType (int type);

    // True while the editor applies a preset file: its values are kept.
    bool isPresetLoading() const;

    juce::Value isLoadingPreset;

protected:
    void effectMenuPicked (int type) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_EffectPanelMain)
};
