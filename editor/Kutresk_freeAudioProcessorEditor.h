#pragma once

#include "KuMainMenuHandler.h"
#include "KuSharedMainLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class Kutresk_freeAudioProcessor;
class KuTRESK_GuiMain;
class KuTRESK_BandMainAndFxPanel;
class KuTRESK_InOutPanel;

// The plug-in's window: the main panel with every other panel, the corner resizer and its
// constrainer, the tooltip window, the meter, slot-layout and preset-gate timers, the size kept in
// the settings file, and the commands the panels' buttons, hidden labels, the slot menu and the
// two header menus lead to.
//
// Nothing here runs a modal loop: menus, file choosers and alerts open asynchronously and their
// callbacks are guarded by a SafePointer (the host may close the editor while one is open). The
// step after each choice is a public function of its own.
class Kutresk_freeAudioProcessorEditor : public juce::AudioProcessorEditor,
                                         public KuMainMenuHandler,
                                         public juce::Slider::Listener,
                                         public juce::Button::Listener,
                                         public juce::ComboBox::Listener,
                                         public juce::Label::Listener,
                                         public juce::MultiTimer,
                                         public juce::AsyncUpdater,
                                         public juce::Value::Listener
{
public:
    explicit Kutresk_freeAudioProcessorEditor (Kutresk_freeAudioProcessor& processor);
    ~Kutresk_freeAudioProcessorEditor() override;

    enum TimerId
    {
        meterTimer = 0,
        slotLayoutTimer = 1,
        presetGateTimer = 2,
        // Writes the settings file once the size has stopped changing.
        settingsWriteTimer = 3
    };
    static constexpr int meterInterval = 80;
    static constexpr int slotLayoutDelay = 100;
    static constexpr int presetGateInterval = 250;
    static constexpr int settingsWriteDelay = 500;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label* label) override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value& value) override;

    //==============================================================================
    // The steps after a choice in a menu, a chooser or an alert.

    // The slot menu of the named slot ("lowband_slot1" ...): 2 Copy, 3 Paste, 4 Initialize,
    // 5..28 an effect type; anything else does nothing.
    void handleSlotMenuResult (const juce::String& slotName, int result);
    // The main menu closed with the result (0 = nothing chosen).
    void handleMainMenuResult (int result);
    // The preset menu closed with the result (0 = nothing chosen).
    void handlePresetMenuResult (int result);

    // A main-menu command, or else a preset request through the gate.
    void handleMenuCommand (int commandId);
    void loadPresetFile (int presetId);
    void savePreset();
    void savePresetAs();
    // The "Save as..." chooser closed; an empty file means it was cancelled.
    void saveAsFileChosen (const juce::File& chosen);
    // The answer to "overwrite?": 1 overwrites, anything else keeps the file.
    void saveAsOverwriteAnswered (const juce::File& target, int answer);
    void initializeAll();
    void choosePresetFolder();
    // The folder chooser closed; an empty file means it was cancelled.
    void presetFolderChosen (const juce::File& chosen);
    void openPresetFolder();
    void resetWindowSize();
    void showAbout();

    // Applies the three stored slot-order codes to the band containers.
    void applySlotOrdersToPanels();
    // Writes the settings file now when a size change is waiting for it.
    void flushPendingSettings();

    //==============================================================================
    KuTRESK_GuiMain* getMainPanel() const noexcept { return mainPanel.get(); }
    KuTRESK_BandMainAndFxPanel* getBandContainer (int band) const;
    KuTRESK_InOutPanel* getInOutPanel() const;
    juce::Button* getCompareButton() const;
    juce::ResizableCornerComponent* getResizer() const noexcept { return resizer.get(); }
    bool isPresetLoadAllowed() const noexcept { return presetLoadAllowed; }
    int getPendingPresetIndex() const noexcept { return pendingPresetIndex; }
    bool isSettingsWritePending() const noexcept { return settingsWritePending; }
    juce::FileChooser* getActiveFileChooser() const noexcept { return fileChooser.get(); }

    // Shows an alert without waiting for it; the callback gets the button's result. Tests put a
    // recorder here.
    using AlertPresenter = std::function<void (const juce::MessageBoxOptions&, std::function<void (int)>)>;
    AlertPresenter alertPresenter;
    static void showAlertAsync (const juce::MessageBoxOptions& options, std::function<void (int)> callback);

    // Opens a menu without waiting for it; the callback gets the chosen id (0 = none). Tests
    // put a recorder here.
    using MenuPresenter = std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)>;
    MenuPresenter menuPresenter;

    // The slot menu of a slot panel, and how it opens at the mouse for an editor of the given size.
    static juce::PopupMenu createSlotMenu (const juce::String& slotName);
    static juce::PopupMenu::Options slotMenuOptions (int editorWidth, int editorHeight);

    // The size limits and the aspect ratio, from the reference size 1179 x 340.
    static constexpr float baseWidth = 1179.0f;
    static constexpr float baseHeight = 340.0f;
    static int minimumWidth() noexcept { return (int) (0.4f * baseWidth); }
    static int minimumHeight() noexcept { return (int) (0.4f * baseHeight); }
    static int maximumWidth() noexcept { return (int) (8.0f * baseWidth); }
    static int maximumHeight() noexcept { return (int) (8.0f * baseHeight); }
    static double aspectRatio() noexcept { return (double) (baseWidth / baseHeight); }

private:
    juce::SharedResourcePointer<KuSharedMainLookAndFeel> mainLookAndFeel;
    std::unique_ptr<KuTRESK_GuiMain> mainPanel;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltipWindow;
    bool presetLoadAllowed = true;
    int pendingPresetIndex = -1;
    bool settingsWritePending = false;
    Kutresk_freeAudioProcessor& pluginProcessor;
    juce::Value slotCommand;
    std::unique_ptr<juce::FileChooser> fileChooser;
    // True while the solo and mute logic answers a user's click on S or M.
    bool runningSoloLogic = false;

    void launchFileChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                            int chooserFlags, void (Kutresk_freeAudioProcessorEditor::*step) (const juce::File&));
    void compareClicked (juce::Button& compareButton, bool on);
    void updateCopyButtonText();
    void showSaveFailedAlert (const juce::File& file);
    int bandOfSlot (const juce::String& slotName) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kutresk_freeAudioProcessorEditor)
};
