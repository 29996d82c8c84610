#pragma once

// An editor on a processor whose settings file lives in a fresh temporary folder, with its menus
// and alerts recorded instead of shown, so the tests run headless and call the steps after a
// choice themselves.

#include "GuiTestSupport.h"
#include "Kutresk_freeAudioProcessorEditor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

struct RecordedMenu
{
    juce::PopupMenu menu;
    juce::PopupMenu::Options options;
    std::function<void (int)> callback;
};

struct RecordedAlert
{
    juce::MessageBoxOptions options;
    std::function<void (int)> callback;
};

// The items of a menu as text, one a line: "id text", "---" for a separator, with
// " (disabled)", " (ticked)" and " [...]" for a sub-menu's items.
inline juce::String describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    juce::PopupMenu::MenuItemIterator items (menu);
    while (items.next())
    {
        const auto& item = items.getItem();
        if (item.isSeparator)
        {
            lines.add ("---");
            continue;
        }
        auto line = juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (disabled)")
                    + (item.isTicked ? " (ticked)" : "");
        if (item.subMenu != nullptr)
            line << " [" << describeMenu (*item.subMenu).replace ("\n", ", ") << "]";
        lines.add (line);
    }
    return lines.joinIntoString ("\n");
}

class EditorTest : public ::testing::Test
{
protected:
    TestProcessor processor;
    std::unique_ptr<Kutresk_freeAudioProcessorEditor> editor;
    std::vector<RecordedMenu> menus;
    std::vector<RecordedAlert> alerts;

    void SetUp() override { openEditor(); }
    void TearDown() override { editor.reset(); }

    void openEditor()
    {
        editor = std::make_unique<Kutresk_freeAudioProcessorEditor> (*processor);
        recordMenusAndAlerts (*editor);
    }

    void recordMenusAndAlerts (Kutresk_freeAudioProcessorEditor& e)
    {
        e.menuPresenter = [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                  std::function<void (int)> callback) {
            menus.push_back ({ menu, options, std::move (callback) });
        };
        e.alertPresenter = [this] (const juce::MessageBoxOptions& options, std::function<void (int)> callback) {
            alerts.push_back ({ options, std::move (callback) });
        };
    }

    juce::Component& find (const juce::String& idOrName)
    {
        auto* c = GuiTest::findDescendant (*editor, idOrName);
        if (c == nullptr)
            ADD_FAILURE() << "no component " << idOrName;
        static juce::Component none;
        return c != nullptr ? *c : none;
    }

    juce::Button& button (const juce::String& id)
    {
        auto* b = dynamic_cast<juce::Button*> (GuiTest::findDescendant (*editor, id));
        if (b == nullptr)
            ADD_FAILURE() << "no button " << id;
        static juce::TextButton none;
        return b != nullptr ? *b : none;
    }

    // A mouse click as JUCE delivers it: a toggle button is pressed and released, so it flips
    // (with its click message) first and the editor can tell the click from a parameter change.
    void click (juce::Button& b)
    {
        if (b.getClickingTogglesState())
            GuiTest::clickAtCentre (b);
        else
            editor->buttonClicked (&b);
    }

    float value (const juce::String& id) { return processor.value (id); }
    void set (const juce::String& id, float v) { processor.set (id, v); }

    std::vector<float> allValues()
    {
        std::vector<float> values;
        for (const auto& id : processor->paramIDs)
            values.push_back (value (id));
        return values;
    }

    juce::XmlElement settingsXml()
    {
        auto xml = juce::parseXML (processor->getSettingsFile());
        return xml != nullptr ? *xml : juce::XmlElement ("none");
    }
};
