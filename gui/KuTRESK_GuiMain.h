#pragma once

#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_CLAF_MenuButton.h"
#include "KuTRESK_GuiCommon.h"

#include <array>
#include <memory>

// The panel that fills the editor: the three band containers, the crossover and input/output
// panels, the A/B compare button and the header (version, menu, preset name with its button and
// step buttons, undo, redo, snapshot copy). It paints the background, the header strip, the frame
// with its cut corner and the two names, and lays its children out as fractions of its size.
// Every button reports to the editor's listener, which tells them apart by component ID.
class KuTRESK_GuiMain : public KuTRESK_GuiCommon,
                        private juce::Value::Listener
{
public:
    // Each Value refers to the processor's value of that role: the three slot orders, the preset
    // name, the active snapshot (0 = A) and the preset-loading flag.
    KuTRESK_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                     juce::Label::Listener* labelListener, juce::Value lowSlotOrder, juce::Value midSlotOrder,
                     juce::Value highSlotOrder, juce::Value presetName, juce::Value snapshotIndex,
                     juce::Value isLoadingPreset);
    ~KuTRESK_GuiMain() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // "A > B" while snapshot A is active, "B > A" while B is: the direction the copy button copies.
    static juce::String copyButtonText (bool snapshotBActive);

    // The header buttons' look-and-feel; declared first so that it outlives every button.
    KuTRESK_CLAF_MenuButton menuButtonLaf;

    // [0] low, [1] mid, [2] high band container (KuTRESK_BandMainAndFxPanel), [3] crossover panel,
    // [4] input/output panel, [5] the A/B compare button.
    std::array<std::unique_ptr<juce::Component>, 6> panels;

    juce::TextButton snapshotCopyButton;
    juce::TextButton versionButton;
    juce::TextButton menuButton;
    juce::TextButton presetButton;
    juce::TextButton presetLeftButton;
    juce::TextButton presetRightButton;
    juce::TextButton undoButton;
    juce::TextButton redoButton;
    juce::Label presetNameLabel;

    const float headerScale = 2.16f;
    const float marginRatio = 0.01f;

private:
    // The copy button names the active snapshot whichever way it changed (the compare button,
    // the editor, a state load): a button bound to a Value reports no click when the Value
    // changes elsewhere, so this panel listens to the snapshot index itself.
    void valueChanged (juce::Value& value) override;

    juce::Value activeSnapshot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_GuiMain)
};
