/*
 * Adds painting, header layout and the menu, arrow and sync handling to the base slot panel.
 * currentFxType is the type the panel shows. startUp and showMenuEffectType read it from the menu
 * and re-apply the look and layout without touching values. chooseEffectType drives the menu
 * synchronously, then loads defaults unless the shared preset-loading value is set. startUp must
 * run after construction, because isLoadingPreset refers to nothing until then.
 */
#include "KuTRESK_EffectPanelMain.h"

namespace Tables = KuTRESK_EffectTypeTables;

KuTRESK_EffectPanelMain::KuTRESK_EffectPanelMain (juce::AudioProcessorValueTreeState& state, int band)
    : KuTRESK_EffectPanel_UiPartsHandler (state, band)
{
    // Effect button 1 took its stored state while only the base was built, so its report never
    // reached buttonClicked: a synced delay time would read in milliseconds until the next toggle.
    if (auto* fxButton1 = buttons[3])
        if (auto* knob1 = fxKnobs[0])
            knob1->tempoSync = fxButton1->getToggleState();
}

KuTRESK_EffectPanelMain::~KuTRESK_EffectPanelMain()
{
    deleteControls();
}

void KuTRESK_EffectPanelMain::startUp (const juce::Value& processorIsLoadingPreset)
{
    // referTo shares the processor's value, so isPresetLoading reads its current state at every
    // call rather than a copy.
    isLoadingPreset.referTo (processorIsLoadingPreset);
    setOpaque (true);

    currentFxType = getMenuEffectType();
    for (auto* knob : fxKnobs)
        knob->fxType = currentFxType;

    applyEffectLook();
    // resized places the header controls and lays out for the menu's type. The following
    // layoutForEffect call repeats this with currentFxType, which was just read from the same
    // menu.
    resized();
    layoutForEffect (currentFxType);
}

void KuTRESK_EffectPanelMain::showMenuEffectType()
{
    currentFxType = getMenuEffectType();
    applyEffectLook();
    repaint();
    layoutForEffect (currentFxType);
}

bool KuTRESK_EffectPanelMain::isPresetLoading() const
{
    // The processor keeps a bool, which reads "1" or "0".
    return isLoadingPreset.toString().getIntValue() != 0;
}

void KuTRESK_EffectPanelMain::chooseEffectType (int type)
{
    auto* menu = comboBoxes[0];
    // Types run from 0 to numMenuValues - 1, and menu IDs are type + 1. Picking the type already
    // selected returns before any defaults could overwrite the slot's values.
    if (menu == nullptr || ! juce::isPositiveAndBelow (type, Tables::numMenuValues)
        || menu->getSelectedId() == type + 1)
        return;

    // Synchronously: the menu's attachment sets the effect-type parameter as one gesture, and
    // comboBoxChanged shows the new type before its defaults are loaded.
    menu->setSelectedId (type + 1, juce::sendNotificationSync);

    // Defaults are loaded only after the menu has changed, so they belong to the type the
    // parameter now holds.
    if (! isPresetLoading())
        loadEffectDefaults (type);
}

void KuTRESK_EffectPanelMain::effectMenuPicked (int type)
{
    // User picks from the popup list or the arrow keys come here, not through a selection by the
    // popup. That makes them load defaults, unlike parameter-driven changes.
    chooseEffectType (type);
}

void KuTRESK_EffectPanelMain::comboBoxChanged (juce::ComboBox* menu)
{
    // Changes made by the attachment reach the panel only here, so they update the display but
    // load no defaults.
    if (menu != nullptr && menu->getComponentID() == "fxmenu")
        showMenuEffectType();
}

void KuTRESK_EffectPanelMain::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto id = button->getComponentID();
    auto* menu = comboBoxes[0];

    if (id == "left" && menu != nullptr)
    {
        // From a real type the arrows step round the 24 types; from a "--------" value "<" steps
        // down one item and ">" jumps into 1..5.
        const int i = menu->getSelectedItemIndex();
        // For example, index 7 steps to 6, index 0 wraps to 23, and an empty selection (-1) gives
        // 22.
        chooseEffectType (i <= 0 ? i + 23 : i - 1);
    }
    else if (id == "right" && menu != nullptr)
    {
        const int i = menu->getSelectedItemIndex();
        // The last index wraps to 0 through the modulo, and an empty selection (-1) also gives 0.
        chooseEffectType ((i + 1) % Tables::numEffectTypes);
    }
    else if (id == "sync")
    {
        if (auto* knob1 = fxKnobs[0])
            knob1->tempoSync = button->getToggleState();
    }
}

void KuTRESK_EffectPanelMain::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto look = Tables::effectLookColours (currentFxType);

    g.fillAll (look.panelBackground);

    // The lower 75.8% is the body, and top is the height of the header strip. With h = 300, the
    // header strip is 300 - 227 = 73.
    const int headerHeight = juce::jmin (r (0.758f, h), h);
    const int top = h - headerHeight;
    g.setColour (look.headerStrip);
    g.fillRect (0, 0, w, top);

    if (Tables::isNoEffect (currentFxType))
    {
        // The placeholder box is inset by 16% of the width and 22% of the height, with its top
        // lowered by a further 20% of the height. With w = 500 and h = 300, this gives mx = 80, my
        // = 66, w2 = 340, h2 = 168 and d = 60, so the area is (80, 126, 340, 108).
        const int mx = r (0.16f, w), my = r (0.22f, h);
        const int w2 = juce::jmax (0, w - 2 * mx), h2 = juce::jmax (0, h - 2 * my);
        const int d = juce::jmin (r (0.2f, h), h2);
        const juce::Rectangle<int> area (mx, my + d, w2, h2 - d);

        juce::Path box;
        box.addRoundedRectangle ((float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                 (float) area.getHeight(), 4.0f, 4.0f, true, true, true, true);
        const float dash = (float) r (0.012f, w);
        const float dashes[] = { dash, dash };
        juce::Path dashed;
        // The rounded outline is cut into equal dashes and gaps, each 1.2% of the width.
        juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (dashed, box, dashes, 2);
        g.setColour (juce::Colour (0xdd5d5d5d));
        g.strokePath (dashed, juce::PathStrokeType (1.0f));

        g.setColour (juce::Colour (0xff5d5d5d));
        // The font height is 58% of the placeholder's height, truncated.
        g.setFont (juce::Font ("Robot Bold", (float) t (0.58f, h2 - d), juce::Font::bold));
        g.drawFittedText ("Select an effect", area, juce::Justification::centred, 1, 0.3f);
    }

    // Slot number box, left of the on/off button in the header strip.
    const int bs = r (0.155f, h);
    // The square side is 15.5% of the height, and the box is centred vertically in the header
    // strip.
    const juce::Rectangle<int> numberBox (r (0.014f, w), top / 2 - bs / 2, bs, bs);
    g.setColour (look.slotNumberBox);
    g.fillRect (numberBox);
    g.setColour (juce::Colour (0xff121212));
    g.drawRect (numberBox, 1);
    g.setColour (juce::Colour (currentFxType != 0 ? 0xff040404 : 0xff121212));
    g.setFont (juce::Font ("Robot Bold", (float) t (0.9f, bs), juce::Font::bold));
    // slotIndex is zero-based, so the box shows it plus one.
    g.drawFittedText (juce::String (slotIndex + 1), numberBox, juce::Justification::centred, 1, 0.3f);
}

void KuTRESK_EffectPanelMain::resized()
{
    const int w = getWidth(), h = getHeight();
    // The header row starts at least 1 pixel from the top, even on a very short panel.
    const int yh = juce::jmax (1, r (0.043f, h));
    const int hh = r (0.155f, h);

    if (auto* onOff = buttons[0])
        onOff->setBounds (r (0.095f, w), yh, r (0.12f, w), hh);

    const int mx = r (0.243f, w), mw = r (0.35f, w);
    if (auto* menu = comboBoxes[0])
        menu->setBounds (mx, yh, mw, hh);

    // The arrows follow the menu with a gap of at least 1 pixel, and the same minimum holds
    // between the two arrows.
    const int lx = mx + mw + juce::jmax (1, r (0.018f, w));
    const int aw = r (0.055f, w);
    leftButton.setBounds (lx, yh, aw, hh);
    rightButton.setBounds (lx + aw + juce::jmax (1, r (0.013f, w)), yh, aw, hh);

    // The knobs follow the menu's type while the effect buttons follow currentFxType, which can
    // lag behind until showMenuEffectType runs.
    layoutForEffect (getMenuEffectType());
}
