/*
 * Builds and lays out the editor's main panel. The constructor creates the three band containers,
 * the crossover and input/output panels and the compare button into panels, then styles the
 * header, undo, redo and copy buttons and gives each clickable one a component ID and the editor's
 * button listener. The compare button's toggle state and activeSnapshot both refer to the snapshot
 * index, so valueChanged relabels the copy button however the index changes. paint draws the
 * background, header strip, cut-corner frame and the two names, and resized places every child at
 * fractions of the panel's width and height.
 */
#include "KuTRESK_GuiMain.h"

#include "CrossBandPanel.h"
#include "KuTRESK_InOutPanel.h"

namespace
{
// The single-precision product rounded to the nearest integer, ties to even (r), or truncated
// toward zero (t).
int r (float product) { return juce::roundToInt (product); }
// For example, r (41.7f) is 42 but t (41.7f) is 41.
int t (float product) { return (int) product; }

// Body colour off and on, text colour off and on; shared by the header, undo, redo and copy
// buttons, while the compare button sets its own four.
void setHeaderColours (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff323232));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff000000));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcccccc));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
}
} // namespace

KuTRESK_GuiMain::KuTRESK_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                                  juce::Label::Listener* labelListener, juce::Value lowSlotOrder,
                                  juce::Value midSlotOrder, juce::Value highSlotOrder, juce::Value presetName,
                                  juce::Value snapshotIndex, juce::Value isLoadingPreset)
{
    // Indexed by band number, so index 0, 1 and 2 give the low, mid and high containers in
    // panels[0..2], the slots resized reads.
    const juce::Value slotOrders[] = { lowSlotOrder, midSlotOrder, highSlotOrder };
    for (int band = 0; band < 3; ++band)
    {
        panels[(size_t) band] = std::make_unique<KuTRESK_BandMainAndFxPanel> (
            state, buttonListener, labelListener, band, slotOrders[band], isLoadingPreset);
        addAndMakeVisible (*panels[(size_t) band]);
    }

    // The crossover must sit at index 3 and the input/output panel at 4, because resized and the
    // destructor address them by those indices.
    panels[3] = std::make_unique<CrossBandPanel> (state);
    addAndMakeVisible (*panels[3]);
    panels[4] = std::make_unique<KuTRESK_InOutPanel> (state);
    addAndMakeVisible (*panels[4]);

    // The listener is optional: with a null listener every button is still built and shown but
    // reports no clicks.
    const auto reportTo = [buttonListener] (juce::Button& button)
    {
        if (buttonListener != nullptr)
            button.addListener (buttonListener);
    };

    struct HeaderButton
    {
        juce::TextButton& button;
        const char* text;
        const char* id; // null: the version text, which takes no clicks
    };
    // The plug-in's version, as its settings part carries it.
    const HeaderButton headerButtons[] = {
        { versionButton, "ver 1.1.5.6", nullptr }, { menuButton, "Menu", "menu" }, { presetButton, "", "preset" },
        { presetLeftButton, "<", "preset_left" }, { presetRightButton, ">", "preset_right" },
    };
    // Every entry gets the menu look-and-feel, header colours and its text; only entries with an
    // ID go on to get that ID and the listener.
    for (const auto& header : headerButtons)
    {
        header.button.setLookAndFeel (&menuButtonLaf);
        setHeaderColours (header.button);
        header.button.setButtonText (header.text);
        addAndMakeVisible (header.button);
        if (header.id == nullptr)
        {
            // The button takes no clicks itself or in its children, and it gets neither an ID nor
            // the listener.
            header.button.setInterceptsMouseClicks (false, false);
            continue;
        }
        header.button.setComponentID (header.id);
        reportTo (header.button);
    }

    // Clicks on the name fall through to the preset button beneath.
    presetNameLabel.setJustificationType (juce::Justification::centred);
    presetNameLabel.setInterceptsMouseClicks (false, true);
    presetNameLabel.setLookAndFeel (&presetNameLabelLaf);
    // The label shares the preset-name Value, so a name set elsewhere shows here without a call
    // from the editor.
    presetNameLabel.getTextValue().referTo (presetName);
    // The text colour is set on the label's look-and-feel rather than on the label.
    presetNameLabelLaf.setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
    addAndMakeVisible (presetNameLabel);

    for (auto [button, id, text] : { std::make_tuple (&undoButton, "undo", "Undo"),
                                     std::make_tuple (&redoButton, "redo", "Redo") })
    {
        button->setLookAndFeel (&undoRedoButtonLaf);
        reportTo (*button);
        setHeaderColours (*button);
        button->setComponentID (id);
        button->setButtonText (text);
        addAndMakeVisible (button);
    }

    // The look-and-feel draws the "A" and "B" halves; the button's own text stays empty.
    auto compare = std::make_unique<juce::TextButton> ("Compare Button");
    compare->setButtonText ({});
    compare->setLookAndFeel (&abCompareButtonLaf);
    // Listener and binding before the ID: a report the binding makes while the index is already B
    // carries no ID, so the editor ignores it.
    reportTo (*compare);
    // From here the toggle state and the snapshot index are one value: clicking writes the index,
    // and setting the index elsewhere moves the toggle.
    compare->getToggleStateValue().referTo (snapshotIndex);
    compare->setComponentID ("comparebutton");
    compare->setClickingTogglesState (true);
    compare->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    compare->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff323232));
    compare->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    compare->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff8d8d8d));
    addAndMakeVisible (*compare);
    // Read after the binding, so the copy button's first text matches the index the processor
    // already holds.
    const bool snapshotBActive = compare->getToggleState();
    // The array now owns the button; it stays a child and resized places it through panels[5].
    panels[5] = std::move (compare);

    snapshotCopyButton.setButtonText (copyButtonText (snapshotBActive));
    snapshotCopyButton.setLookAndFeel (&compareCopyPasteButtonLaf);
    reportTo (snapshotCopyButton);
    snapshotCopyButton.setComponentID ("snapshot_copypaste");
    setHeaderColours (snapshotCopyButton);
    addAndMakeVisible (snapshotCopyButton);

    // Sharing the index means any change to it calls valueChanged below.
    activeSnapshot.referTo (snapshotIndex);
    activeSnapshot.addListener (this);

    // The base's timer has nothing to do here, so it is not started (no idle wake-ups).
    setOpaque (true);
}

// panels[4] and panels[5] are not reset here; they go with the array when the members are
// destroyed.
KuTRESK_GuiMain::~KuTRESK_GuiMain()
{
    // The band containers and the crossover panel go first; the other children follow as members,
    // all before the look-and-feels they draw with.
    for (size_t i = 0; i < 4; ++i)
        panels[i].reset();
}

juce::String KuTRESK_GuiMain::copyButtonText (bool snapshotBActive)
{
    return snapshotBActive ? "B > A" : "A > B";
}

// Only activeSnapshot is registered with this listener, so the argument is not needed.
void KuTRESK_GuiMain::valueChanged (juce::Value&)
{
    // Any value that converts to true counts as B.
    snapshotCopyButton.setButtonText (copyButtonText ((bool) activeSnapshot.getValue()));
}

// Worked for 1000 x 600: m = 4, the header strip is r (61.5) = 62 high, a = 5 + 4 = 9 and the
// stroke is 10 wide. Centred on a, the stroke's outer edge lies m pixels inside the panel. The
// right side runs down to y = 545, then cuts to (973, 591). The name box is (20, 21, 65, 34) with
// a 47-pixel font, and the second name uses the same box moved to x = 916.
void KuTRESK_GuiMain::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const int wi = getWidth();

    g.fillAll (palette[0]);

    const int m = juce::jmax (2, r (0.004f * w));
    g.setColour (palette[1]);
    g.fillRect (m, m, juce::jmax (0, wi - 2 * m), r (headerScale * 0.047489f * h));

    // The frame, with the lower right corner cut diagonally.
    const float a = (float) (r (marginRatio * 0.5f * w) + m);
    juce::Path frame;
    frame.startNewSubPath (a, a);
    frame.lineTo (w - a, a);
    frame.lineTo (w - a, (float) r (0.909f * h));
    frame.lineTo ((float) r (0.973f * w), h - a);
    frame.lineTo (a, h - a);
    frame.closeSubPath();
    g.strokePath (frame, juce::PathStrokeType ((float) r (marginRatio * w), juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));

    const juce::Rectangle<int> nameBox (r (0.02f * w), r (headerScale * 0.016f * h), r (0.065f * w),
                                        r (headerScale * 0.0264f * h));
    g.setColour (juce::Colour (0xffcccccc));
    g.setFont (juce::Font ("Gloria", (float) t (1.4f * (float) nameBox.getHeight()), juce::Font::bold));
    g.drawFittedText ("KU-TRESK", nameBox, juce::Justification::left, 1, 0.3f);
    g.drawFittedText ("KU-Zeroder", nameBox.withX (r (0.916f * w)), juce::Justification::right, 1, 0.3f);
}

// Worked for 1000 x 600: g1 = 2, g2 = 3, g3 = 4, top = 77, bw = 230, x0 = 17, bandBottom = 111 +
// 77 + 5 * 61 = 493, xL = 16, xR = 712. The bands land at x 17, 250 and 483, each 230 x 416. The
// input/output panel is 716..983 by 77..493, and the crossover is 16..712 by 497..592.
void KuTRESK_GuiMain::resized()
{
    const int wi = getWidth(), hi = getHeight();
    const float w = (float) wi, h = (float) hi;

    const int g1 = juce::jmin (wi, juce::jmax (2, r (0.0024f * w)));
    const int g2 = juce::jmax (2, r (0.0026f * w));
    const int g3 = juce::jmax (2, r (0.0036f * w));
    const int top = r (0.128f * h);
    const int bw = r (0.23f * w);
    const int x0 = r (0.0168f * w);
    // The lower edge of the band area.
    const int bandBottom = r (0.185f * h) + top + 5 * (g2 + r (0.097f * h));
    const int xL = g3 + g1 + r (marginRatio * w);
    const int xR = xL + 3 * bw + 2 * g2;
    const int headerY = r (headerScale * 0.018f * h);
    const int headerH = r (headerScale * 0.0264f * h);
    const int gH = juce::jmax (2, r (0.007f * w));
    const int gS = juce::jmax (2, r (0.005f * w));

    // The jmin calls here and below keep each computed height and width from going negative on
    // very small sizes.
    const int bandY = juce::jmin (top, bandBottom);
    for (int band = 0; band < 3; ++band)
        if (auto& container = panels[(size_t) band])
            container->setBounds (x0 + band * (bw + g2), bandY, bw, bandBottom - bandY);

    // The input/output panel ends level with the high band container; if that container is absent,
    // it ends at bandBottom.
    const int highBottom = panels[2] != nullptr ? panels[2]->getBottom() : bandBottom;
    if (auto& inOut = panels[4])
    {
        const int x = juce::jmin (xR + juce::jmax (1, r (0.0043f * w)), wi - x0);
        const int y = juce::jmin (top, highBottom);
        inOut->setBounds (x, y, (wi - x0) - x, highBottom - y);
    }

    if (auto& crossover = panels[3])
    {
        const int x = juce::jmin (xL, xR);
        const int bottom = hi - r (0.014f * h);
        const int y = juce::jmin (bandBottom + r (0.0065f * h), bottom);
        crossover->setBounds (x, y, xR - x, bottom - y);
    }

    const int versionX = r (0.255f * w), versionW = r (0.075f * w);
    versionButton.setBounds (versionX, headerY, versionW, headerH);

    const int menuW = r (0.07f * w);
    // At 1000 wide, the version button is 255..330 and the menu button starts at 330 + 70 + 14 =
    // 414, leaving a gap as wide as one menu button plus two gH gaps.
    const int menuX = versionX + versionW + menuW + 2 * gH;
    menuButton.setBounds (menuX, headerY, menuW, headerH);

    const int presetX = menuX + menuW + gH, presetW = r (0.235f * w);
    presetButton.setBounds (presetX, headerY, presetW, headerH);
    // The label lies exactly over the preset button; because the label lets clicks through, the
    // button still receives them.
    presetNameLabel.setBounds (presetX, headerY, presetW, headerH);

    const int stepW = r (0.021f * w);
    const int leftX = presetX + presetW + gS;
    presetLeftButton.setBounds (leftX, headerY, stepW, headerH);
    const int rightX = leftX + stepW + gS;
    presetRightButton.setBounds (rightX, headerY, stepW, headerH);

    // Undo and redo widths truncate where everything else rounds.
    const int undoW = t (0.035f * w);
    const int undoX = rightX + stepW + r (0.03f * w);
    undoButton.setBounds (undoX, headerY, undoW, headerH);
    redoButton.setBounds (undoX + undoW + juce::jmax (2, r (0.004f * w)), headerY, undoW, headerH);

    const int compareX = r (0.12f * w), compareW = r (0.045f * w);
    if (auto& compare = panels[5])
        compare->setBounds (compareX, headerY, compareW, headerH);
    // The copy button is as wide as the compare button and starts r (0.01 * w) to its right; at
    // 1000 wide these are 120..165 and 175..220.
    snapshotCopyButton.setBounds (compareX + compareW + r (0.01f * w), headerY, compareW, headerH);
}
