#include "KuTRESK_BandMainAndFxPanel.h"

KuTRESK_BandMainAndFxPanel::KuTRESK_BandMainAndFxPanel (juce::AudioProcessorValueTreeState& state,
                                                        juce::Button::Listener* buttonListener,
                                                        juce::Label::Listener* labelListener, int band,
                                                        juce::Value slotOrderValue, juce::Value isLoadingPreset)
    : bandIndex (band)
{
    // The label starts at the unchanged order whatever is stored, so a move that returns to
    // 12345 publishes nothing.
    slotOrderLabel.setText ("12345", juce::dontSendNotification);
    if (labelListener != nullptr)
        slotOrderLabel.addListener (labelListener);
    slotOrderLabel.setComponentID (bandName (bandIndex));

    slotOrder.insertMultiple (0, 0, numSlotPositions);
    // The processor keeps an int; its text reads as C's atoi would.
    setSlotOrder (slotOrderValue.toString().getIntValue());

    bandMain = std::make_unique<KuTRESK_BandPanel_Main> (state, buttonListener, bandIndex);
    addAndMakeVisible (*bandMain);

    auto slotPanel = std::make_unique<KuTRESK_EffectPanelMain> (state, bandIndex);
    if (auto* up = slotPanel->buttons[1])
        up->addListener (this);
    if (auto* down = slotPanel->buttons[2])
        down->addListener (this);
    slotPanel->startUp (isLoadingPreset);

    effectPanel = std::move (slotPanel);
    // The editor's slot menu and slot commands find the panel by this name.
    effectPanel->setComponentID (bandName (bandIndex) + "_slot" + "1");
    addAndMakeVisible (*effectPanel);

    // The base's timer has nothing to do here, so it is not started (no idle wake-ups).
    setOpaque (true);
}

KuTRESK_BandMainAndFxPanel::~KuTRESK_BandMainAndFxPanel() = default;

juce::String KuTRESK_BandMainAndFxPanel::bandName (int band)
{
    switch (band)
    {
        case 0: return "lowband";
        case 1: return "midband";
        case 2: return "highband";
        default: return {};
    }
}

void KuTRESK_BandMainAndFxPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette[0]);
}

void KuTRESK_BandMainAndFxPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int stripHeight = h - juce::jmin (proportionOfHeight (0.428f), h);
    const int gapAbove = proportionOfWidth (0.0125f);
    const int gap = gapAbove > 1 ? gapAbove : 2;
    const int slotY = juce::jmin (stripHeight + gap, h - 1);

    if (bandMain != nullptr)
        bandMain->setBounds (0, 0, w, stripHeight);
    if (effectPanel != nullptr)
        effectPanel->setBounds (0, slotY, w, (h - 1) - slotY);
}

void KuTRESK_BandMainAndFxPanel::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto id = button->getComponentID();
    for (const bool up : { true, false })
        for (int slot = 0; slot < numSlotPositions; ++slot)
            if (id == (up ? "Up" : "Down") + juce::String (slot))
            {
                moveSlot (slot, up);
                return;
            }
}

void KuTRESK_BandMainAndFxPanel::moveSlot (int slot, bool up)
{
    // Moves are defined on a permutation only. A stored code that is none (0 from an unreadable
    // value gives every position -1) is left as it is until a good order is taken.
    if (! holdsPermutation())
        return;

    const int from = slotOrder.indexOf (slot);
    if (from < 0)
        return;

    const int last = slotOrder.size() - 1;
    const int to = up ? (from == 0 ? last : from - 1) : (from == last ? 0 : from + 1);
    slotOrder.swap (from, to);

    slotOrderLabel.setText (juce::String (getSlotOrderCode()), juce::sendNotificationSync);
}

void KuTRESK_BandMainAndFxPanel::setSlotOrder (int orderCode)
{
    int divisor = 10000;
    for (int k = 0; k < numSlotPositions; ++k, divisor /= 10)
        slotOrder.set (k, (orderCode / divisor) % 10 - 1);
}

bool KuTRESK_BandMainAndFxPanel::holdsPermutation() const
{
    if (slotOrder.size() != numSlotPositions)
        return false;
    for (int slot = 0; slot < numSlotPositions; ++slot)
        if (! slotOrder.contains (slot))
            return false;
    return true;
}

int KuTRESK_BandMainAndFxPanel::getSlotOrderCode() const
{
    int code = 0;
    for (int k = 0; k < numSlotPositions; ++k)
        code = 10 * code + (slotOrder[k] + 1);
    return code;
}

void KuTRESK_BandMainAndFxPanel::handleSlotCommand (const juce::String& property, const juce::String& value)
{
    if (property == "slot1" && effectPanel != nullptr && value != "0")
        effectPanel->loadEffectDefaults (effectPanel->currentFxType);
}
