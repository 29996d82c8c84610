/*
 * Builds the controls of one effect slot: five knobs, an on/off button, the effect menu, two
 * slot-order buttons, four effect buttons and two arrows. Each control is bound to a parameter
 * named from the band name. It also provides the helpers the derived panel uses: a look and a
 * layout per type, default loading as host gestures, and rounding helpers. The construction order
 * fixes the buttons array as 0 on/off, 1 Up, 2 Down and 3 effect button 1, and other methods index
 * these positions. The effect menu reports user picks through onUserPick before any selection
 * happens, which separates them from changes made through the attachment.
 */
#include "KuTRESK_EffectPanel_UiPartsHandler.h"

#include <algorithm>

namespace Tables = KuTRESK_EffectTypeTables;

namespace
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

juce::String bandNameOf (int band)
{
    switch (band)
    {
        case 0: return "lowband";
        case 1: return "midband";
        case 2: return "highband";
        default: return {};
    }
}

// The knob effect button 1 sits under: 2 for the types whose button widens the stereo image
// (and Pitch Shift's detune), 1 otherwise.
int knobOfEffectButton1 (int type)
{
    // A table entry of 0 or below falls back to knob 1: an entry of 2 gives 2, and an entry of 0
    // gives 1.
    const int knob = Tables::effectTypeRow (type).effectButtonUnderKnob[0];
    return knob > 0 ? knob : 1;
}

void setTextButtonColours (juce::Button& button, juce::uint32 on, juce::uint32 off, juce::uint32 textOn,
                           juce::uint32 textOff)
{
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (off));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
}

bool isOneOf (int value, std::initializer_list<int> set)
{
    return std::find (set.begin(), set.end(), value) != set.end();
}

// A menu item's choice, reported from inside the list before it would select anything.
struct PickCallback : juce::PopupMenu::CustomCallback
{
    // The SafePointer reads null if the menu is deleted before the item triggers.
    PickCallback (KuTRESK_EffectPanel_UiPartsHandler::EffectMenu& menuToReport, int id)
        : menu (&menuToReport), itemId (id)
    {
    }

    bool menuItemTriggered() override
    {
        // Returning true lets the popup select the item as a plain combo box would.
        if (menu == nullptr || menu->onUserPick == nullptr)
            return true; // nobody picks: the menu selects the item itself

        // A copy: the pick may delete the menu with its function.
        auto pick = menu->onUserPick;
        pick (itemId);
        // Returning false stops the popup from selecting the item; any selection comes from the
        // pick handler instead.
        return false;
    }

    juce::Component::SafePointer<KuTRESK_EffectPanel_UiPartsHandler::EffectMenu> menu;
    const int itemId;
};
} // namespace

//==============================================================================
KuTRESK_EffectPanel_UiPartsHandler::EffectMenu::EffectMenu (const juce::String& name)
    : juce::ComboBox (name)
{
}

void KuTRESK_EffectPanel_UiPartsHandler::EffectMenu::addPickableItem (const juce::String& text, int itemId)
{
    juce::PopupMenu::Item item (text);
    item.itemID = itemId;
    // Each item carries its own callback holding its ID, so the pick knows which item was chosen
    // without a selection.
    item.customCallback = juce::ReferenceCountedObjectPtr<juce::PopupMenu::CustomCallback> (new PickCallback (*this, itemId));
    getRootMenu()->addItem (std::move (item));
}

bool KuTRESK_EffectPanel_UiPartsHandler::EffectMenu::keyPressed (const juce::KeyPress& key)
{
    int delta = 0;
    // Up and left step back one item; down and right step forward one.
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::leftKey)
        delta = -1;
    else if (key == juce::KeyPress::downKey || key == juce::KeyPress::rightKey)
        delta = 1;

    // Other keys, and menus without a pick handler, keep the combo box's own key handling.
    if (delta == 0 || onUserPick == nullptr)
        return juce::ComboBox::keyPressed (key);

    // The step the combo box would take (every item is enabled), as the user's pick.
    const int index = getSelectedItemIndex() + delta;
    if (juce::isPositiveAndBelow (index, getNumItems()))
    {
        auto pick = onUserPick;
        pick (getItemId (index));
    }
    return true;
}

//==============================================================================
KuTRESK_EffectPanel_UiPartsHandler::KuTRESK_EffectPanel_UiPartsHandler (juce::AudioProcessorValueTreeState& state, int band)
    : fxColours (Tables::makeFxColours()),
      fxDefaults (Tables::makeFxDefaults()),
      valueTreeState (state),
      bandName (bandNameOf (band))
{
    buildKnobLabelTable();

    // The knob thumbs take the colour of the type in place at construction; applyEffectLook
    // recolours them later.
    const auto look = Tables::effectLookColours (currentFxType);

    // Effect knobs 1..5.
    for (int i = 0; i < Tables::numKnobs; ++i)
    {
        // The index passed in is the knob's zero-based position; its parameter uses the one-based
        // number.
        auto* knob = fxKnobs.add (new KuTRESK_FxKnobValuePopupDisp ("Band Knobs", i));
        setupRotaryKnob (*knob, fxPanelUnipolarKnobLaf, knobRotaryStart, knobRotaryEnd, true);
        knob->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff121212));
        knob->setColour (juce::Slider::thumbColourId, look.knobThumb);
        knob->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffeeeeee));
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff121212));
        knob->setName ("Knob" + juce::String (i + 1));
        addAndMakeVisible (knob);
        sliderAttachments.add (new SliderAttachment (state, knobParameterId (i + 1), *knob));
        // JUCE 7's attachment makes the parameter's default (0) the double-click value; the knob
        // returns to 0.5 until a type's defaults are loaded.
        knob->setDoubleClickReturnValue (true, 0.5);
    }

    // Slot on/off; its look-and-feel draws "ON" or "OFF".
    auto* onOff = buttons.add (new juce::TextButton ("On/Off Button"));
    onOff->setLookAndFeel (&fxPanelOnOffButtonLaf);
    onOff->setClickingTogglesState (true);
    setTextButtonColours (*onOff, 0xff797979, 0xff121212, 0xff101010, 0xffaaaaaa);
    // The on/off button is buttons[0], which applyEffectLook, resized and layoutForEffect rely on.
    buttonAttachments.add (new ButtonAttachment (state, bandName + "_slotonoff1", *onOff));
    addAndMakeVisible (onOff);

    // Effect menu: one item per value 0..28 of the effect-type parameter (item ID = value + 1),
    // so the attachment finds an item for every value.
    auto* menu = new EffectMenu ("FX Select Menu");
    // The menu is comboBoxes[0], the only entry; every other method reads it at index 0.
    comboBoxes.add (menu);
    menu->addListener (this);
    // This turns the item ID back into a type: ID 1 gives type 0.
    menu->onUserPick = [this] (int itemId) { effectMenuPicked (itemId - 1); };
    menu->setComponentID ("fxmenu");
    menu->setLookAndFeel (&fxMenuLookAndFeel);
    menu->setEditableText (false);
    menu->setJustificationType (juce::Justification::left);
    menu->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff757575));
    menu->setColour (juce::ComboBox::textColourId, juce::Colour (0xe6121212));
    fxMenuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xaa000000));
    fxMenuLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0x85ffffff));
    fxMenuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xddffffff));
    fxMenuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xa01a8cff));
    for (int type = 0; type < Tables::numMenuValues; ++type)
        menu->addPickableItem (Tables::effectTypeRow (type).effectMenuText, type + 1);
    addAndMakeVisible (menu);
    // The attachment is made after all items exist, so it can select the item for the stored value
    // at once.
    comboBoxAttachments.add (new ComboBoxAttachment (state, bandName + "_fxslot1", *menu));

    // Slot-order buttons; the name picks the triangle, the digit of the ID is the slot index.
    // The band container listens to them; nothing gives them a size.
    for (const char* name : { "Up", "Down" })
    {
        // Up becomes buttons[1] and Down buttons[2]. Their IDs join the name and slotIndex, for
        // example "Up0" and "Down0", which the band container matches.
        auto* orderButton = buttons.add (new juce::TextButton ("Up/Down Button"));
        orderButton->setName (name);
        orderButton->setComponentID (juce::String (name) + juce::String (slotIndex));
        orderButton->setLookAndFeel (&upDownButtonLaf);
        orderButton->setClickingTogglesState (false);
        orderButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
        orderButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff808080));
        addAndMakeVisible (orderButton);
    }

    // Effect button 1: its caption names its function ("Sync", "Width" ...).
    auto* fxButton1 = buttons.add (new juce::TextButton ("FX Button1"));
    fxButton1->setButtonText ("---");
    fxButton1->setLookAndFeel (&fxPanelButtonLaf);
    fxButton1->setClickingTogglesState (true);
    // As buttons[3], effect button 1 reports to this panel, where the "sync" ID updates knob 1.
    fxButton1->addListener (this);
    fxButton1->setComponentID ("sync");
    setTextButtonColours (*fxButton1, 0xffcccccc, 0xff121212, 0xff121212, 0xffbbbbbb);
    buttonAttachments.add (new ButtonAttachment (state, buttonParameterId (1), *fxButton1));
    addAndMakeVisible (fxButton1);

    // Effect buttons 2 and 3: "+" | "-" pairs.
    fxButton2 = std::make_unique<juce::TextButton>();
    fxButton3 = std::make_unique<juce::TextButton>();
    // The two "+"/"-" buttons bind to _fx1button2 and _fx1button3, in that order.
    int number = 2;
    for (auto* plusMinus : { fxButton2.get(), fxButton3.get() })
    {
        plusMinus->setLookAndFeel (&plusMinusButtonLaf);
        plusMinus->setClickingTogglesState (true);
        setTextButtonColours (*plusMinus, 0xffcccccc, 0xff121212, 0xffdddddd, 0xff585858);
        buttonAttachments.add (new ButtonAttachment (state, buttonParameterId (number++), *plusMinus));
        addAndMakeVisible (plusMinus);
    }

    // Effect button 4: its text ("pingpong", "mtap") picks what its look-and-feel draws.
    fxButton4 = std::make_unique<juce::TextButton>();
    fxButton4->setLookAndFeel (&fxFuncOnOffButtonLaf);
    fxButton4->setClickingTogglesState (true);
    setTextButtonColours (*fxButton4, 0xffcccccc, 0xff121212, 0xff121212, 0xffbbbbbb);
    buttonAttachments.add (new ButtonAttachment (state, buttonParameterId (4), *fxButton4));
    addAndMakeVisible (fxButton4.get());

    // Arrows.
    for (auto* arrow : { &leftButton, &rightButton })
    {
        // The arrows report to this panel, which tells them apart by the component IDs "left" and
        // "right".
        const bool left = arrow == &leftButton;
        arrow->setLookAndFeel (&arrowButtonLaf);
        arrow->addListener (this);
        arrow->setButtonText (left ? "<" : ">");
        arrow->setComponentID (left ? "left" : "right");
        arrow->setClickingTogglesState (false);
        arrow->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
        arrow->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff808080));
        addAndMakeVisible (arrow);
    }
}

KuTRESK_EffectPanel_UiPartsHandler::~KuTRESK_EffectPanel_UiPartsHandler()
{
    deleteControls();
}

void KuTRESK_EffectPanel_UiPartsHandler::deleteControls()
{
    // The attachments are destroyed before the controls they are bound to.
    sliderAttachments.clear();
    comboBoxAttachments.clear();
    buttonAttachments.clear();

    fxKnobs.clear();
    buttons.clear();
    comboBoxes.clear(); // before fxMenuLookAndFeel, a member of this class
}

void KuTRESK_EffectPanel_UiPartsHandler::mouseDown (const juce::MouseEvent&) {}

void KuTRESK_EffectPanel_UiPartsHandler::mouseDrag (const juce::MouseEvent&) {}

void KuTRESK_EffectPanel_UiPartsHandler::mouseUp (const juce::MouseEvent&)
{
    // Any alpha below 1 is restored to full opacity when the mouse is released over the panel.
    if (getAlpha() < 1.0f)
        setAlpha (1.0f);
}

// The base does nothing with a pick; the derived panel overrides this to load the type.
void KuTRESK_EffectPanel_UiPartsHandler::effectMenuPicked (int) {}

int KuTRESK_EffectPanel_UiPartsHandler::r (float proportion, int size)
{
    // r rounds while t truncates: 0.82 * 301 = 246.82 gives 247 from r and 246 from t.
    return juce::roundToInt (proportion * (float) size);
}

int KuTRESK_EffectPanel_UiPartsHandler::t (float proportion, int size)
{
    return (int) (proportion * (float) size);
}

void KuTRESK_EffectPanel_UiPartsHandler::buildKnobLabelTable()
{
    knobLabels = Tables::makeKnobLabelTable();
}

juce::String KuTRESK_EffectPanel_UiPartsHandler::knobParameterId (int knob) const
{
    // For example, knob 3 of the low band is "lowband_fx1knob3".
    return bandName + "_fx1knob" + juce::String (knob);
}

juce::String KuTRESK_EffectPanel_UiPartsHandler::buttonParameterId (int button) const
{
    return bandName + "_fx1button" + juce::String (button);
}

int KuTRESK_EffectPanel_UiPartsHandler::getMenuEffectType() const
{
    // An empty menu list, no selection (ID 0) or an ID out of range all read as type 0.
    const int id = comboBoxes.isEmpty() ? 0 : comboBoxes[0]->getSelectedId();
    return id >= 1 && id <= Tables::numMenuValues ? id - 1 : 0;
}

void KuTRESK_EffectPanel_UiPartsHandler::applyEffectLook()
{
    const auto look = Tables::effectLookColours (currentFxType);
    const bool grey = Tables::isNoEffect (currentFxType);
    // The type is clamped, so an out-of-range type still reads a valid label row. Each knob's name
    // becomes that type's label.
    const auto& typeLabels = knobLabels[(size_t) juce::jlimit (0, Tables::numMenuValues - 1, currentFxType)];

    for (int i = 0; i < fxKnobs.size(); ++i)
    {
        fxKnobs[i]->setColour (juce::Slider::thumbColourId, look.knobThumb);
        fxKnobs[i]->setName (typeLabels[i]);
    }

    if (auto* onOff = buttons[0])
        onOff->setColour (juce::TextButton::buttonOnColourId, look.onOffButtonOn);
    if (auto* fxButton1 = buttons[3])
        fxButton1->setColour (juce::TextButton::buttonOnColourId, look.effectButtonOn);
    if (fxButton4 != nullptr)
        fxButton4->setColour (juce::TextButton::buttonOnColourId, look.effectButtonOn);

    if (auto* menu = comboBoxes[0])
        menu->setColour (juce::ComboBox::backgroundColourId, look.effectMenuBackground);

    // Indexes 1 and 2 are the Up and Down buttons; their body is grey when no effect is chosen.
    for (int i : { 1, 2 })
        if (auto* orderButton = buttons[i])
        {
            orderButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
            orderButton->setColour (juce::TextButton::buttonColourId, juce::Colour (grey ? 0xff808080 : 0xff121212));
        }

    for (auto* arrow : { &leftButton, &rightButton })
    {
        arrow->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff000000));
        arrow->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffaaaaaa));
        arrow->setColour (juce::TextButton::buttonColourId, look.arrowButtonBody);
        arrow->setColour (juce::TextButton::textColourOffId, juce::Colour (grey ? 0xff000000 : 0xff121212));
    }
}

void KuTRESK_EffectPanel_UiPartsHandler::placeButtonUnderKnob (juce::Button& button, int knob, int width,
                                                                int height, int top)
{
    // The knob number is one-based. The button is centred horizontally on the knob's centre.
    const auto knobBounds = fxKnobs[knob - 1]->getBounds();
    button.setBounds (knobBounds.getX() + knobBounds.getWidth() / 2 - width / 2, top, width, height);
    button.setVisible (true);
}

void KuTRESK_EffectPanel_UiPartsHandler::layoutForEffect (int type)
{
    // The knobs follow the type asked for; the effect buttons follow the type the panel shows.
    const int s = currentFxType;
    auto* fxButton1 = buttons[3];
    // Nothing is laid out until effect button 1 and all five knobs exist.
    if (fxButton1 == nullptr || fxKnobs.size() < Tables::numKnobs)
        return;

    for (auto* knob : fxKnobs)
    {
        knob->fxType = type;
        // Every knob is hidden first, so a four-knob type leaves the fifth knob hidden.
        knob->setVisible (false);
    }

    if (auto* onOff = buttons[0])
        onOff->setVisible (! Tables::isNoEffect (type));

    fxButton1->setButtonText (Tables::effectTypeRow (s).effectButton1Caption);
    for (juce::Button* b : { fxButton1, (juce::Button*) fxButton2.get(), (juce::Button*) fxButton3.get(),
                             (juce::Button*) fxButton4.get() })
        b->setVisible (false);

    // Types that are neither five- nor four-knob types keep everything hidden except the on/off
    // button, which follows isNoEffect.
    const bool fiveKnobs = Tables::isFiveKnobType (type);
    const bool fourKnobs = Tables::isFourKnobType (type);
    if (! fiveKnobs && ! fourKnobs)
        return; // None and the "--------" values show no knobs

    const int w = getWidth(), h = getHeight();
    const int gap = juce::jmax (1, r (0.005f, w));
    const int size = r (0.188f, w);
    const int x0 = r (0.0138f, w);
    const int y = r (0.28f, h);
    const int bw = t (0.13f, w), bh = t (0.14f, h), by = t (0.82f, h);

    // With w = 600, gap = 3, size = 113 and x0 = 8, giving knob x positions 8, 124, 240, 356 and
    // 472.
    const int shown = fiveKnobs ? 5 : 4;
    for (int k = 0; k < shown; ++k)
    {
        fxKnobs[k]->setBounds (x0 + k * (size + gap), y, size, size);
        fxKnobs[k]->setVisible (true);
    }

    auto place = [&] (juce::Button& b, int knob) { placeButtonUnderKnob (b, knob, bw, bh, by); };

    if (fiveKnobs)
    {
        // The five-knob types listed here show no effect button 1.
        if (! isOneOf (s, { 4, 10, 13, 17, 18, 20 }))
            place (*fxButton1, knobOfEffectButton1 (s));
        if (s == 2 || s == 15)
            place (*fxButton2, 2);
        if (s == 23)
        {
            fxButton4->setButtonText ("mtap");
            place (*fxButton4, 2);
        }
        else if (s == 3)
        {
            fxButton4->setButtonText ("pingpong");
            place (*fxButton4, 4);
        }
    }
    else
    {
        // The four-knob types listed here show no effect button 1; type 19 uses buttons 2 and 3
        // instead.
        if (! isOneOf (s, { 4, 13, 17, 18, 19, 21 }))
            place (*fxButton1, knobOfEffectButton1 (s));
        if (s == 19)
        {
            place (*fxButton2, 1);
            place (*fxButton3, 2);
        }
        else if (s == 14)
        {
            place (*fxButton2, 1);
        }
    }
}

void KuTRESK_EffectPanel_UiPartsHandler::loadEffectDefaults (int type)
{
    // A type out of range, or a panel whose knobs are not all built, loads nothing.
    if (! juce::isPositiveAndBelow (type, Tables::numMenuValues) || fxKnobs.size() < Tables::numKnobs)
        return;

    // Each row holds numKnobs knob values followed by numEffectButtons button values.
    const auto& d = fxDefaults[(size_t) type];

    for (int k = 0; k < Tables::numKnobs; ++k)
    {
        auto* knob = fxKnobs[k];
        knob->fxType = type;
        setParameterAsGesture (knobParameterId (k + 1), d[k]);
        // Double-clicking a knob now returns it to this type's default rather than 0.5.
        knob->setDoubleClickReturnValue (true, d[k]);
    }

    // Effect button 1 reports its new state to buttonClicked through its attachment, which keeps
    // knob 1's sync state with it.
    for (int b = 0; b < Tables::numEffectButtons; ++b)
        setParameterAsGesture (buttonParameterId (b + 1), d[Tables::numKnobs + b] > 0.0f ? 1.0f : 0.0f);
}

void KuTRESK_EffectPanel_UiPartsHandler::setParameterAsGesture (const juce::String& id, float value)
{
    auto* parameter = valueTreeState.getParameter (id);
    if (parameter == nullptr)
        return;

    // The value is given in the parameter's own range and converted to 0..1 before comparing and
    // sending.
    const float normalised = parameter->convertTo0to1 (value);
    // An unchanged value sends no gesture, so the host records no change.
    if (parameter->getValue() == normalised)
        return;

    // The begin and end calls around the set make the host treat the change as one gesture.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}
