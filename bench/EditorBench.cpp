#include "KuTRESK_BandMainAndFxPanel.h"
#include "KuTRESK_EngineMain.h"
#include "KuTRESK_GuiMain.h"
#include "KuTRESK_InOutPanel.h"
#include "Kutresk_freeAudioProcessor.h"
#include "Kutresk_freeAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
// An editor on a processor whose settings file lives in a temporary folder, with its meter
// threads stopped so that the benchmark drives the bars itself.
struct BenchEditor
{
    juce::TemporaryFile settingsFolder;
    std::unique_ptr<Kutresk_freeAudioProcessor> processor;
    std::unique_ptr<Kutresk_freeAudioProcessorEditor> editor;
    std::vector<StereoLevelMeter*> meters;

    BenchEditor (int width, int height)
    {
        settingsFolder.getFile().createDirectory();
        processor = std::make_unique<Kutresk_freeAudioProcessor> (settingsFolder.getFile());
        editor = std::make_unique<Kutresk_freeAudioProcessorEditor> (*processor);
        editor->setSize (width, height);
        for (int band = 0; band < 3; ++band)
            meters.push_back (&editor->getBandContainer (band)->bandMain->meter);
        meters.push_back (&editor->getInOutPanel()->meter);
        for (auto* meter : meters)
            meter->stopMeterThread();
    }

    ~BenchEditor()
    {
        editor.reset();
        processor.reset();
        settingsFolder.getFile().deleteRecursively();
    }

    // Levels that move on every call, as with music playing.
    void moveLevels (int step)
    {
        for (int i = 0; i < KuTRESK_EngineMain::numMeters; ++i)
            processor->engine->meterLevels[(size_t) i].store (0.05f + 0.9f * (float) ((step * 7 + i * 3) % 17) / 16.0f);
    }

    // The editor's area under the four meters.
    juce::RectangleList<int> meterAreas() const
    {
        juce::RectangleList<int> areas;
        for (auto* meter : meters)
            areas.add (editor->getLocalArea (meter, meter->getLocalBounds()));
        return areas;
    }
};

// Percent of one core when one iteration runs the given number of times a second.
void reportCorePercent (benchmark::State& state, double seconds, double perSecond)
{
    if (state.iterations() > 0)
        state.counters["core_pct"] = seconds / (double) state.iterations() * perSecond * 100.0;
}

// Paints the whole editor with JUCE's software renderer, as the first frame after opening or a
// resize does.
void BM_EditorFullRepaint (benchmark::State& state)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    BenchEditor bench (width, height);
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        bench.editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (width / 2, height / 2));
    }
}
BENCHMARK (BM_EditorFullRepaint)->Args ({ 943, 272 })->Args ({ 1179, 340 })->Unit (benchmark::kMillisecond);

// One tick of the editor's meter timer (every 80 ms): eight levels read and handed to the bars.
void BM_EditorMeterTimerTick (benchmark::State& state)
{
    BenchEditor bench (1179, 340);
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bench.moveLevels (++step);
        bench.editor->timerCallback (Kutresk_freeAudioProcessorEditor::meterTimer);
    }
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    reportCorePercent (state, seconds, 12.5);
}
BENCHMARK (BM_EditorMeterTimerTick)->Unit (benchmark::kMicrosecond);

// One 30 ms meter frame with all eight bars moving: each bar takes its values (its thread's
// time slice) and steps its segments (its own timer), and the editor repaints the meter areas
// with the software renderer.
void BM_EditorMeterFrame (benchmark::State& state)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    BenchEditor bench (width, height);
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const auto areas = bench.meterAreas();
    int step = 0;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        bench.moveLevels (++step);
        bench.editor->timerCallback (Kutresk_freeAudioProcessorEditor::meterTimer);
        for (auto* meter : bench.meters)
            for (auto* bar : { &meter->leftMeter, &meter->rightMeter })
            {
                bar->useTimeSlice();
                bar->timerCallback();
            }

        juce::Graphics g (image);
        g.reduceClipRegion (areas);
        bench.editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (areas.getBounds().getCentreX(), areas.getBounds().getCentreY()));
    }
    // 33.3 frames a second; the meter timer's tick is counted on every frame here, 2.7 times
    // more often than it runs, so the figure is an upper bound for an open idle editor.
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    reportCorePercent (state, seconds, 1000.0 / 30.0);
}
BENCHMARK (BM_EditorMeterFrame)->Args ({ 943, 272 })->Args ({ 1179, 340 })->Unit (benchmark::kMillisecond);
} // namespace
