#pragma once

#include "KuTRESK_BandPanel_Main.h"
#include "KuTRESK_EffectPanelMain.h"
#include "KuTRESK_GuiCommon.h"

#include <memory>

// One band column of the main panel: the band strip above the band's effect slot panel, and the
// band's slot order. The order is five zero-based slot numbers, published as the five-digit code
// (each digit one-based, 12345 = unchanged) in the text of a hidden label whose listener (the
// editor) stores it in the processor. The container also forwards slot commands to its slot panel.
class KuTRESK_BandMainAndFxPanel : public KuTRESK_GuiCommon
{
public:
    // bandIndex: 0 low, 1 mid, 2 high. slotOrderValue and isLoadingPreset refer to the
    // processor's shared values of that role.
    KuTRESK_BandMainAndFxPanel (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                                juce::Label::Listener* labelListener, int bandIndex, juce::Value slotOrderValue,
                                juce::Value isLoadingPreset);
    ~KuTRESK_BandMainAndFxPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // "Up0".."Up4" and "Down0".."Down4" move that slot; any other ID does nothing.
    void buttonClicked (juce::Button* button) override;

    // Moves the slot by one position, wrapping round at both ends, and publishes the new code
    // through slotOrderLabel (which tells its listener only when the text changes). A slot that
    // that is not in the order, or an order that is no permutation (taken from a stored code
    // that is none), does nothing.
    void moveSlot (int slot, bool up);

    // Takes the order of a code without publishing it.
    void setSlotOrder (int orderCode);

    // "slot1" with any value but "0" loads the current effect type's defaults into the slot.
    void handleSlotCommand (const juce::String& property, const juce::String& value);

    // The code of the current order: each decimal digit the one-based slot at that position.
    int getSlotOrderCode() const;

    // "lowband", "midband", "highband"; empty for another index.
    static juce::String bandName (int bandIndex);

    std::unique_ptr<KuTRESK_BandPanel_Main> bandMain;
    std::unique_ptr<KuTRESK_EffectPanelMain> effectPanel;
    juce::Array<int> slotOrder;
    int bandIndex;
    // Never shown: only its text and its listener matter.
    juce::Label slotOrderLabel;

private:
    static constexpr int numSlotPositions = 5;

    // True when slotOrder holds each slot 0..4 once.
    bool holdsPermutation() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KuTRESK_BandMainAndFxPanel)
};
