/*
 * The plug-in's editor builds the main panel over the processor's shared values and hands the
 * processor's slot commands to the band containers. It turns menu picks, button clicks and label
 * edits into processor calls. One multi-timer runs four jobs by id: the meters, a one-off slot
 * layout, the gate that spaces preset loads, and the delayed write of the window size. Preset
 * picks from the menu or the arrow buttons meet in handleMenuCommand, are collapsed into one async
 * update, loaded through KuPresetFile and reported back with presetLoadLanded. Menus, alerts and
 * file choosers run asynchronously and call back through safe pointers, so a callback after the
 * editor is gone does nothing.
 */
#include "Kutresk_freeAudioProcessorEditor.h"

#include "KuMainMenuCommands.h"
#include "KuPresetFile.h"
#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_BandPanel_Main.h"
#include "KuTRESK_EffectPanelMain.h"
#include "KuTRESK_EffectTypeTables.h"
#include "KuTRESK_EngineMain.h"
#include "KuTRESK_GuiMain.h"
#include "KuTRESK_InOutPanel.h"
#include "Kutresk_freeAudioProcessor.h"

namespace
{
// Leading blanks, an optional sign, then the leading digits; 0 when there are none (C's atoi).
int leadingInteger (const juce::String& text)
{
    return text.getIntValue();
}

// The band whose name equals the id, checked for bands 0 to 2; -1 for any other id, an empty one
// included.
int bandOfLabelId (const juce::String& id)
{
    for (int band = 0; band < 3; ++band)
        if (id == KuTRESK_BandMainAndFxPanel::bandName (band))
            return band;
    return -1;
}
} // namespace

Kutresk_freeAudioProcessorEditor::Kutresk_freeAudioProcessorEditor (Kutresk_freeAudioProcessor& p)
    : juce::AudioProcessorEditor (p), tooltipWindow (nullptr, 700), pluginProcessor (p)
{
    // The tooltip window draws with the shared look-and-feel until the destructor detaches it.
    tooltipWindow.setLookAndFeel (&mainLookAndFeel->lookAndFeel);
    alertPresenter = showAlertAsync;
    // The default menu presenter shows a copy of the given menu and passes the picked id, 0 when
    // dismissed, to the callback.
    menuPresenter = [] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback) {
        juce::PopupMenu (menu).showMenuAsync (options, std::move (callback));
    };

    // Each juce::Value copy refers to the same source as the processor's value, so edits on either
    // side reach the other.
    mainPanel = std::make_unique<KuTRESK_GuiMain> (*pluginProcessor.valueTreeState, this, this,
                                                    juce::Value (pluginProcessor.slotOrderValues[0]),
                                                    juce::Value (pluginProcessor.slotOrderValues[1]),
                                                    juce::Value (pluginProcessor.slotOrderValues[2]),
                                                    juce::Value (pluginProcessor.presetName),
                                                    juce::Value (pluginProcessor.snapshotIndex),
                                                    juce::Value (pluginProcessor.isLoadingPreset));
    addAndMakeVisible (*mainPanel);
    // Listening deep: a right click on any slot panel inside the main panel reaches this editor's
    // mouseDown.
    mainPanel->addMouseListener (this, true);

    // Shares the processor's slot command value; valueChanged handles each non-empty command
    // written to it.
    slotCommand.referTo (pluginProcessor.slotCommand);
    slotCommand.addListener (this);

    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizer);

    // The host's resizes go through the same constrainer as the corner's.
    constrainer.setSizeLimits (minimumWidth(), minimumHeight(), maximumWidth(), maximumHeight());
    constrainer.setFixedAspectRatio (aspectRatio());
    setConstrainer (&constrainer);
    setResizable (true, false);

    // The meters tick at meterInterval; the slot layout timer stops itself once it has applied the
    // orders; the preset gate starts stopped, so the first load is not held back by it.
    startTimer (meterTimer, meterInterval);
    startTimer (slotLayoutTimer, slotLayoutDelay);
    stopTimer (presetGateTimer);

    // A stored size outside the limits (an edited or foreign settings file) is brought within them.
    setSize (juce::jlimit (minimumWidth(), maximumWidth(), pluginProcessor.windowWidth),
             juce::jlimit (minimumHeight(), maximumHeight(), pluginProcessor.windowHeight));
}

Kutresk_freeAudioProcessorEditor::~Kutresk_freeAudioProcessorEditor()
{
    // Every timer stops before members are torn down, and a window size still waiting for its
    // delayed write is written now.
    stopTimer (meterTimer);
    stopTimer (slotLayoutTimer);
    stopTimer (presetGateTimer);
    stopTimer (settingsWriteTimer);
    flushPendingSettings();

    // An open chooser must not call back into a half-destroyed editor.
    fileChooser.reset();

    mainPanel = nullptr;
    slotCommand.removeListener (this);
    // The tooltip window drops its pointer to the shared look-and-feel, and the editor its pointer
    // to the constrainer member, before those members are destroyed.
    tooltipWindow.setLookAndFeel (nullptr);
    setConstrainer (nullptr);
}

//==============================================================================
void Kutresk_freeAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Fills white behind the main panel, which covers the whole editor.
    g.fillAll (juce::Colour (0xffffffff));
}

void Kutresk_freeAudioProcessorEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (mainPanel != nullptr)
        mainPanel->setBounds (0, 0, w, h);

    if (resizer != nullptr)
    {
        // The corner grip is a square 2.4% of the width at the bottom right: w = 1000 gives b = 24
        // and bounds (976, h - 24, 24, 24).
        const int b = juce::roundToInt ((float) w * 0.024f);
        resizer->setBounds (w - b, h - b, b, b);
    }

    // A new width is kept; the file is written once the size has been still for a moment, not
    // on every step of a corner drag.
    if (w != pluginProcessor.windowWidth)
    {
        // Only the width is compared; with the fixed aspect ratio the height changes with it, and
        // both are stored. Each further step restarts the delay timer, so only the last size is
        // written.
        pluginProcessor.windowWidth = w;
        pluginProcessor.windowHeight = h;
        settingsWritePending = true;
        startTimer (settingsWriteTimer, settingsWriteDelay);
    }
}

void Kutresk_freeAudioProcessorEditor::flushPendingSettings()
{
    // The pending flag is cleared before the write, so each change is written at most once; the
    // delay timer stops whether or not anything was pending.
    stopTimer (settingsWriteTimer);
    if (! settingsWritePending)
        return;
    settingsWritePending = false;
    pluginProcessor.saveSettings (ZerodeRettingState::windowSizeValue);
}

//==============================================================================
KuTRESK_BandMainAndFxPanel* Kutresk_freeAudioProcessorEditor::getBandContainer (int band) const
{
    // Panels 0 to 2 of the main panel hold the band containers; null for any other band, before
    // the panel exists, or when the panel there is of another type.
    if (mainPanel == nullptr || ! juce::isPositiveAndBelow (band, 3))
        return nullptr;
    return dynamic_cast<KuTRESK_BandMainAndFxPanel*> (mainPanel->panels[band].get());
}

KuTRESK_InOutPanel* Kutresk_freeAudioProcessorEditor::getInOutPanel() const
{
    // Panel 4 holds the input/output panel and panel 5 the compare button; each getter gives null
    // when the main panel is gone or the cast fails.
    return mainPanel != nullptr ? dynamic_cast<KuTRESK_InOutPanel*> (mainPanel->panels[4].get()) : nullptr;
}

juce::Button* Kutresk_freeAudioProcessorEditor::getCompareButton() const
{
    return mainPanel != nullptr ? dynamic_cast<juce::Button*> (mainPanel->panels[5].get()) : nullptr;
}

int Kutresk_freeAudioProcessorEditor::bandOfSlot (const juce::String& slotName) const
{
    // Index of the name in the processor's slotNames, -1 for an empty or unknown name; callers
    // treat a negative result as "not a slot panel".
    return slotName.isEmpty() ? -1 : pluginProcessor.slotNames.indexOf (slotName);
}

//==============================================================================
void Kutresk_freeAudioProcessorEditor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case meterTimer:
        {
            // With no engine every meter is fed zero.
            float levels[KuTRESK_EngineMain::numMeters] {};
            if (auto* engine = pluginProcessor.engine.get())
            {
                // Relaxed loads: each level is read on its own, with no ordering against other
                // engine data.
                for (int i = 0; i < KuTRESK_EngineMain::numMeters; ++i)
                    levels[i] = engine->meterLevels[(size_t) i].load (std::memory_order_relaxed);
                engine->meterHold.store (false, std::memory_order_relaxed);
            }

            for (int band = 0; band < 3; ++band)
            {
                if (auto* container = getBandContainer (band); container != nullptr && container->bandMain != nullptr)
                {
                    // Band b shows levels 2b and 2b + 1 as left and right: band 2 takes 4 and 5,
                    // and the in/out meter takes 6 and 7.
                    container->bandMain->meter.leftMeter.setAllValues (levels[2 * band]);
                    container->bandMain->meter.rightMeter.setAllValues (levels[2 * band + 1]);
                }
            }

            if (auto* inOut = getInOutPanel())
            {
                inOut->meter.leftMeter.setAllValues (levels[6]);
                inOut->meter.rightMeter.setAllValues (levels[7]);
            }
            break;
        }
        case slotLayoutTimer:
            // Retried on every tick until the main panel exists, then stopped, so the orders are
            // applied once.
            if (mainPanel != nullptr)
            {
                applySlotOrdersToPanels();
                stopTimer (slotLayoutTimer);
            }
            break;
        case presetGateTimer:
            // Keeps ticking until the next load restarts it; it only reopens the gate.
            presetLoadAllowed = true;
            break;
        case settingsWriteTimer:
            flushPendingSettings();
            break;
        default:
            break;
    }
}

// Each band container gets the leading integer of its shared slot order: "312" gives 312, a value
// without digits gives 0.
void Kutresk_freeAudioProcessorEditor::applySlotOrdersToPanels()
{
    for (int band = 0; band < 3; ++band)
        if (auto* container = getBandContainer (band))
            container->setSlotOrder (leadingInteger (pluginProcessor.slotOrderValues[band].toString()));
}

//==============================================================================
void Kutresk_freeAudioProcessorEditor::sliderValueChanged (juce::Slider*) {}
// Listener callbacks on which the editor takes no action.
void Kutresk_freeAudioProcessorEditor::sliderDragStarted (juce::Slider*) {}
void Kutresk_freeAudioProcessorEditor::sliderDragEnded (juce::Slider*) {}
void Kutresk_freeAudioProcessorEditor::comboBoxChanged (juce::ComboBox*) {}

//==============================================================================
juce::PopupMenu Kutresk_freeAudioProcessorEditor::createSlotMenu (const juce::String& slotName)
{
    // Ids: 1 is the disabled title, 2 Copy, 3 Paste, 4 Initialize, and 5 upward the effect types;
    // handleSlotMenuResult reads them back.
    juce::PopupMenu menu;
    menu.addItem (1, slotName, false, false);
    menu.addSeparator();

    juce::PopupMenu effects;
    // Item id = effect type + 5.
    for (int type = 0; type < KuTRESK_EffectTypeTables::numEffectTypes; ++type)
        effects.addItem (type + 5, KuTRESK_EffectTypeTables::effectTypeRow (type).slotMenuText);
    menu.addSubMenu ("FX Select", effects);
    menu.addSeparator();

    menu.addItem (2, "Copy");
    menu.addItem (3, "Paste");
    menu.addSeparator();
    menu.addItem (4, "Initialize");
    return menu;
}

juce::PopupMenu::Options Kutresk_freeAudioProcessorEditor::slotMenuOptions (int editorWidth, int editorHeight)
{
    // Opens at the mouse, sized from the editor: at 1000 × 600 the minimum width is 60 and each
    // item is 36 high.
    return juce::PopupMenu::Options()
        .withMousePosition()
        .withMinimumWidth ((int) (0.06f * (float) editorWidth))
        .withMaximumNumColumns (10)
        .withStandardItemHeight ((int) (0.06f * (float) editorHeight));
}

void Kutresk_freeAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // Only popup-menu presses go further; other clicks are left to the components themselves.
    if (! event.mods.isPopupMenu())
        return;

    // Only a press on a slot panel itself, not on a control inside it.
    auto* pressed = event.eventComponent;
    if (pressed == nullptr)
        return;
    // Slot panels carry their slot name as component ID, which bandOfSlot finds in the processor's
    // slot names.
    const auto slotName = pressed->getComponentID();
    if (bandOfSlot (slotName) < 0)
        return;

    // When the popup modifier is no longer held, the press goes on to the pressed panel as an
    // ordinary mouse-down in its own coordinates.
    if (! juce::ModifierKeys::getCurrentModifiers().isPopupMenu())
    {
        pressed->mouseDown (event.getEventRelativeTo (pressed));
        return;
    }

    // The slot name is captured by value, and the safe pointer turns a pick that arrives after the
    // editor is gone into nothing.
    juce::Component::SafePointer<Kutresk_freeAudioProcessorEditor> safeThis (this);
    menuPresenter (createSlotMenu (slotName), slotMenuOptions (getWidth(), getHeight()),
                   [safeThis, slotName] (int result) {
                       if (safeThis != nullptr)
                           safeThis->handleSlotMenuResult (slotName, result);
                   });
}

void Kutresk_freeAudioProcessorEditor::handleSlotMenuResult (const juce::String& slotName, int result)
{
    const int band = bandOfSlot (slotName);
    if (band < 0)
        return;

    // A dismissed menu (0) and the disabled title (1) match no branch and change nothing.
    if (result == 2)
    {
        // Copy only records the source slot; Paste does the work, and only once some source has
        // been recorded.
        pluginProcessor.copySourceSlot = slotName;
    }
    else if (result == 3)
    {
        if (pluginProcessor.copySourceSlot.isNotEmpty())
        {
            pluginProcessor.pasteTargetSlot = slotName;
            pluginProcessor.pasteSlotSettings();
        }
    }
    else if (result == 4)
    {
        // Initialize goes through the shared slot command, which valueChanged splits at "_" and
        // hands to a band container.
        pluginProcessor.slotCommand = slotName + "_1";
    }
    else if (result >= 5 && result <= 28)
    {
        // Ids 5 to 28 are effect types 0 to 23.
        const int type = result - 5;

        // A pick on the slot panel loads the type's defaults and tells the host, as a pick in
        // the panel's own menu does.
        if (auto* container = getBandContainer (band); container != nullptr && container->effectPanel != nullptr)
        {
            container->effectPanel->chooseEffectType (type);
        }
        else
        {
            // Without an effect panel the slot's parameter is set directly, as type / 28: type 7
            // gives 0.25.
            const auto& id = pluginProcessor.paramIDs[pluginProcessor.slotParamIndex[slotName]];
            pluginProcessor.setNormalisedValue (id, (float) type / 28.0f, true);
        }
    }
}

//==============================================================================
void Kutresk_freeAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // Buttons are told apart by component ID; the toggle state is read once, as it stands after
    // the click.
    const auto id = button->getComponentID();
    const bool on = button->getToggleState();
    auto& owner = pluginProcessor;

    if (id == "undo")
    {
        // Each asks first, so a click with nothing to undo or redo does nothing.
        if (owner.undoManager->canUndo())
            owner.undoManager->undo();
    }
    else if (id == "redo")
    {
        if (owner.undoManager->canRedo())
            owner.undoManager->redo();
    }
    else if (id == "comparebutton")
    {
        compareClicked (*button, on);
    }
    else if (id == "snapshot_copypaste")
    {
        owner.copySnapshot();
    }
    else if (id == "menu")
    {
        juce::Component::SafePointer<Kutresk_freeAudioProcessorEditor> safeThis (this);
        juce::Component::SafePointer<juce::Button> menuButton (button);
        // Once the main menu closes, picked or not, the menu button goes back to its normal state;
        // editor and button are each checked through their own safe pointer.
        menuPresenter (createMainMenu(), mainMenuOptions (*button, getWidth(), getHeight()),
                       [safeThis, menuButton] (int result) {
                           if (safeThis != nullptr)
                               safeThis->handleMainMenuResult (result);
                           if (menuButton != nullptr)
                               menuButton->setState (juce::Button::buttonNormal);
                       });
    }
    else if (id == "preset")
    {
        const auto folder = owner.presetLocation.toString();
        // No preset folder, no preset menu.
        if (folder.isEmpty())
            return;

        // Cleared before the menu opens; handlePresetMenuResult stores the outcome, 0 when
        // dismissed.
        presetMenuResult = 0;
        auto menu = createPresetMenu (folder);
        juce::Component::SafePointer<Kutresk_freeAudioProcessorEditor> safeThis (this);
        menuPresenter (menu, presetMenuOptions (*button, getWidth(), getHeight()), [safeThis] (int result) {
            if (safeThis != nullptr)
                safeThis->handlePresetMenuResult (result);
        });
    }
    else if (id == "preset_left" || id == "preset_right")
    {
        // preset_right steps forward, preset_left back; the id is 0 when there is nothing to step
        // to, and only ids within the list that call rebuilt are loaded.
        const int presetId = getAdjacentPresetId (id == "preset_right", owner.currentPresetFile,
                                                  owner.presetLocation.toString());
        if (presetId >= 1 && presetId <= presetPaths.size())
            handleMenuCommand (presetId);
    }
    else
    {
        for (int band = 0; band < 3; ++band)
        {
            // Only IDs of the form <band name>_mute or <band name>_solo for bands 0 to 2 are acted
            // on; any other ID runs through the loop and does nothing.
            const bool mute = id == KuTRESK_BandMainAndFxPanel::bandName (band) + "_mute";
            if (! mute && id != KuTRESK_BandMainAndFxPanel::bandName (band) + "_solo")
                continue;

            // A flip that a load, an A/B switch, undo, redo or the host made through the
            // attachment brings a stored value, which the logic must not change: it answers the
            // user's clicks and the flips its own changes make.
            auto* toggle = dynamic_cast<KuTRESK_BandPanel_Main::BandToggleButton*> (button);
            if (! runningSoloLogic && (toggle == nullptr || ! toggle->isHandlingUsersClick()))
                return;

            // Flips that clearSoloOnMute or setBandSolo cause come back here while the flag is set
            // and pass the check above; the flag returns to false when this scope ends.
            const juce::ScopedValueSetter<bool> running (runningSoloLogic, true);
            if (mute)
                owner.clearSoloOnMute (band, on);
            else
                owner.setBandSolo (band, on);
            return;
        }
    }
}

void Kutresk_freeAudioProcessorEditor::compareClicked (juce::Button& compareButton, bool on)
{
    auto& owner = pluginProcessor;

    // While a state is being written or restored no snapshot is switched: the button (and with
    // it the shared index it is bound to) goes back to the snapshot that is active.
    if (owner.isStateBusy.load())
    {
        compareButton.setToggleState (! on, juce::dontSendNotification);
        return;
    }

    // On selects snapshot B (1), off selects A (0); the shared index is written under the state
    // lock, where host-state saves read it.
    owner.switchSnapshot (on ? 1 : 0);
    {
        const juce::ScopedLock lock (owner.stateLock);
        owner.snapshotIndex = on ? 1 : 0;
    }
    updateCopyButtonText();
    owner.startTimer (0, 40);
}

void Kutresk_freeAudioProcessorEditor::updateCopyButtonText()
{
    // The copy button reads "B > A" while the compare button is on and "A > B" while it is off.
    if (auto* compare = getCompareButton())
        mainPanel->snapshotCopyButton.setButtonText (compare->getToggleState() ? "B > A" : "A > B");
}

void Kutresk_freeAudioProcessorEditor::handleMainMenuResult (int result)
{
    // 0 is a dismissed menu.
    if (result > 0)
        handleMenuCommand (result);
}

void Kutresk_freeAudioProcessorEditor::handlePresetMenuResult (int result)
{
    // Stored even when 0, so it holds the outcome of the last preset menu.
    presetMenuResult = result;
    if (result > 0)
    {
        handleMenuCommand (result);
        juce::Component::unfocusAllComponents();
    }
}

//==============================================================================
void Kutresk_freeAudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    if (label == nullptr)
        return;
    // Only labels whose ID is a band name carry a slot order.
    const int band = bandOfLabelId (label->getComponentID());
    if (band < 0)
        return;

    {
        // Saves of the host's state read the shared values under the state lock.
        const juce::ScopedLock lock (pluginProcessor.stateLock);
        // Parsed as a leading integer: "231" gives 231, "x" gives 0.
        pluginProcessor.slotOrderValues[band] = leadingInteger (label->getText());
    }
    pluginProcessor.applySlotOrder (band);
}

void Kutresk_freeAudioProcessorEditor::valueChanged (juce::Value& value)
{
    // Only the slot command value is handled here.
    if (! value.refersToSameSourceAs (slotCommand))
        return;

    const auto command = slotCommand.toString();
    if (command.isEmpty())
        return;

    // The command reads band_property_value; double quotes keep a part containing "_" whole, and a
    // missing part reads as an empty string.
    juce::StringArray tokens;
    tokens.addTokens (command, "_", "\"");
    const auto band = tokens[0];
    const auto property = tokens[1];
    const auto commandValue = tokens[2];

    // A first part that is no band name gives no container, and the command is dropped.
    if (auto* container = getBandContainer (bandOfLabelId (band)))
        container->handleSlotCommand (property, commandValue);

    // Clearing it lets the same command be sent again, since a Value notifies only on a change;
    // the notification the clear causes stops at the empty check above.
    slotCommand = juce::String();
}

//==============================================================================
void Kutresk_freeAudioProcessorEditor::handleMenuCommand (int commandId)
{
    switch (commandId)
    {
        case saveCommand:             savePreset(); break;
        case saveAsCommand:           savePresetAs(); break;
        case initializeCommand:       initializeAll(); break;
        case setPresetFolderCommand:  choosePresetFolder(); break;
        case openPresetFolderCommand: openPresetFolder(); break;
        case resetWindowSizeCommand:  resetWindowSize(); break;
        case aboutCommand:            showAbout(); break;
        case visitWebsiteCommand:
        case manualPageCommand:
        case bugReportCommand:
            // Clicking a hidden link button opens its URL.
            if (auto* link = linkForCommand (commandId))
                link->triggerClick();
            break;
        default:
            // A preset request: dropped while a load is running or has just run; of several
            // before the update runs only the last is loaded.
            if (! presetLoadAllowed)
                return;
            // Preset ids are 1-based indices into presetPaths; cancelling and re-triggering the
            // async update keeps only the latest id.
            pendingPresetIndex = commandId;
            cancelPendingUpdate();
            triggerAsyncUpdate();
            break;
    }
}

void Kutresk_freeAudioProcessorEditor::handleAsyncUpdate()
{
    // -1 means no request is waiting.
    if (pendingPresetIndex == -1)
        return;

    // The gate closes before the load and reopens when presetGateTimer fires, presetGateInterval
    // after loadPresetFile starts it.
    presetLoadAllowed = false;
    const int presetId = pendingPresetIndex;
    pendingPresetIndex = -1;
    loadPresetFile (presetId);
}

void Kutresk_freeAudioProcessorEditor::loadPresetFile (int presetId)
{
    // An id outside the list reads as a file that does not exist.
    const auto path = juce::isPositiveAndNotGreaterThan (presetId, presetPaths.size()) && presetId > 0
                          ? presetPaths[presetId - 1]
                          : juce::String();
    // Whatever the outcome, the requested path and the current file it left are reported, so
    // getAdjacentPresetId can step past a preset that did not load.
    KuPresetFile::load (pluginProcessor, path);
    presetLoadLanded (path, pluginProcessor.currentPresetFile);
    startTimer (presetGateTimer, presetGateInterval);
}

void Kutresk_freeAudioProcessorEditor::savePreset()
{
    switch (KuPresetFile::save (pluginProcessor))
    {
        case KuPresetFile::SaveResult::saved:       break;
        case KuPresetFile::SaveResult::needsSaveAs: savePresetAs(); break;
        // The alert names the current file, which the failed save left as it was.
        case KuPresetFile::SaveResult::failed:      showSaveFailedAlert (juce::File (pluginProcessor.currentPresetFile)); break;
    }
}

void Kutresk_freeAudioProcessorEditor::savePresetAs()
{
    // The chooser starts at the suggested preset file; its result comes back in saveAsFileChosen.
    launchFileChooser (KuPresetFile::saveAsChooserTitle, KuPresetFile::saveAsStartFile (pluginProcessor),
                       KuPresetFile::filePattern, KuPresetFile::saveAsChooserFlags,
                       &Kutresk_freeAudioProcessorEditor::saveAsFileChosen);
}

void Kutresk_freeAudioProcessorEditor::launchFileChooser (const juce::String& title, const juce::File& start,
                                                          const juce::String& pattern, int chooserFlags,
                                                          void (Kutresk_freeAudioProcessorEditor::*step) (const juce::File&))
{
    // The platform's own dialog, without waiting for it; the chooser lives as long as the editor.
    fileChooser = std::make_unique<juce::FileChooser> (title, start, pattern, true);
    juce::Component::SafePointer<Kutresk_freeAudioProcessorEditor> safeThis (this);
    // The given step is called on the editor with the chooser's result, an empty File when the
    // user cancelled.
    fileChooser->launchAsync (chooserFlags, [safeThis, step] (const juce::FileChooser& chooser) {
        if (safeThis != nullptr)
            (safeThis.getComponent()->*step) (chooser.getResult());
    });
}

void Kutresk_freeAudioProcessorEditor::saveAsFileChosen (const juce::File& chosen)
{
    // Cancelled: nothing is written.
    if (chosen == juce::File())
        return;

    // The chooser asked about the name as typed; the name with the extension added may exist too.
    const auto target = KuPresetFile::checkSaveAsTarget (chosen);
    if (! target.askBeforeOverwriting)
    {
        // Nothing to confirm, so it goes on as if the user had agreed (answer 1).
        saveAsOverwriteAnswered (target.file, 1);
        return;
    }

    juce::Component::SafePointer<Kutresk_freeAudioProcessorEditor> safeThis (this);
    const auto file = target.file;
    // The file is captured by value; saveAsOverwriteAnswered takes any answer other than 1 as a
    // refusal.
    alertPresenter (juce::MessageBoxOptions()
                        .withIconType (juce::MessageBoxIconType::WarningIcon)
                        .withTitle ("save preset as...")
                        .withMessage (file.getFileName() + " already exists.\nDo you want to replace it?")
                        .withButton ("Replace")
                        .withButton ("Cancel")
                        .withAssociatedComponent (this),
                    [safeThis, file] (int answer) {
                        if (safeThis != nullptr)
                            safeThis->saveAsOverwriteAnswered (file, answer);
                    });
}

void Kutresk_freeAudioProcessorEditor::saveAsOverwriteAnswered (const juce::File& target, int answer)
{
    if (answer != 1)
        return;
    // On failure the alert names the target; saveAs then leaves current file and save-as folder
    // unchanged.
    if (! KuPresetFile::saveAs (pluginProcessor, target))
        showSaveFailedAlert (target);
}

void Kutresk_freeAudioProcessorEditor::showSaveFailedAlert (const juce::File& file)
{
    // No callback: this alert only informs.
    alertPresenter (juce::MessageBoxOptions()
                        .withIconType (juce::MessageBoxIconType::WarningIcon)
                        .withTitle ("Preset not saved")
                        .withMessage ("The preset could not be written to\n" + file.getFullPathName())
                        .withButton ("OK")
                        .withAssociatedComponent (this),
                    nullptr);
}

void Kutresk_freeAudioProcessorEditor::initializeAll()
{
    // The editor's step: band containers take the reset slot orders, skipped while there is no
    // main panel.
    KuMainMenuCommands::initialize (pluginProcessor, [this] {
        if (mainPanel != nullptr)
            applySlotOrdersToPanels();
    });
}

void Kutresk_freeAudioProcessorEditor::choosePresetFolder()
{
    // No file pattern, since the chooser picks a folder; the result goes to presetFolderChosen.
    launchFileChooser (KuMainMenuCommands::presetFolderChooserTitle,
                       KuMainMenuCommands::presetFolderChooserStart (pluginProcessor), juce::String(),
                       KuMainMenuCommands::presetFolderChooserFlags, &Kutresk_freeAudioProcessorEditor::presetFolderChosen);
}

void Kutresk_freeAudioProcessorEditor::presetFolderChosen (const juce::File& chosen)
{
    // A cancelled chooser changes nothing.
    if (chosen == juce::File())
        return;
    KuMainMenuCommands::setPresetFolderLocation (pluginProcessor, chosen);
}

void Kutresk_freeAudioProcessorEditor::openPresetFolder()
{
    // Starts whatever folderLauncher holds; the checks on the folder are made in openPresetFolder.
    KuMainMenuCommands::openPresetFolder (pluginProcessor.presetLocation.toString(), folderLauncher);
}

void Kutresk_freeAudioProcessorEditor::resetWindowSize()
{
    // The position is kept; resized marks the new size pending only when the width differs, so at
    // the default width nothing is written.
    setBounds (getX(), getY(), pluginProcessor.defaultWindowWidth, pluginProcessor.defaultWindowHeight);
    // One step, not a drag: the settings are written at once.
    flushPendingSettings();
}

void Kutresk_freeAudioProcessorEditor::showAbout()
{
    // No icon, no title, one OK button and no callback.
    alertPresenter (juce::MessageBoxOptions()
                        .withIconType (juce::MessageBoxIconType::NoIcon)
                        .withTitle (juce::String())
                        .withMessage (KuMainMenuCommands::aboutText())
                        .withButton ("OK")
                        .withAssociatedComponent (this),
                    nullptr);
}

void Kutresk_freeAudioProcessorEditor::showAlertAsync (const juce::MessageBoxOptions& options, std::function<void (int)> callback)
{
    // The default alertPresenter, set in the constructor.
    juce::AlertWindow::showAsync (options, std::move (callback));
}
