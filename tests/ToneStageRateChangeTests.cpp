// The tone filters of the drive effects and of the delays are only retuned while their cutoff ramp
// moves. A rate change makes the ramps jump to their targets, so the filters must go there with
// them: a project restored before preparation, a glide under way and the defaults alike.
#include "KuFoldBackerProcessor.h"
#include "KuLofiProcessor.h"
#include "KuMTapDelayProcessor.h"
#include "KuOverDriveProcessor.h"
#include "KuReverseDelayProcessor.h"
#include "KuSimpleDelayProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// One tone filter of an effect: where it is tuned and where its ramp is heading.
struct ToneStage
{
    float cutoff;
    float target;
};

struct ToneRow
{
    const char* name;
    std::function<std::unique_ptr<KuFxProcessorBase>()> create;
    int toneKnob;
    std::function<std::vector<ToneStage> (KuFxProcessorBase&)> stages;
};

template <typename T>
T& as (KuFxProcessorBase& e) { return static_cast<T&> (e); }

template <typename Channel>
ToneStage stageOf (const Channel& c) { return { c.toneFilter.cutoff, c.cutoff.getTargetValue() }; }

template <typename Channel>
ToneStage outputStageOf (const Channel& c) { return { c.output.toneFilter.cutoff, c.output.cutoff.getTargetValue() }; }

std::vector<ToneRow> toneRows()
{
    return {
        { "Clipper", [] { return std::make_unique<KuFoldBackerProcessor>(); }, 2,
          [] (KuFxProcessorBase& e) { auto& c = as<KuFoldBackerProcessor> (e); return std::vector<ToneStage> { stageOf (*c.left), stageOf (*c.right) }; } },
        { "Lofi", [] { return std::make_unique<KuLofiProcessor>(); }, 3,
          [] (KuFxProcessorBase& e) { auto& c = as<KuLofiProcessor> (e); return std::vector<ToneStage> { stageOf (*c.left), stageOf (*c.right) }; } },
        { "OverDrive", [] { return std::make_unique<KuOverDriveProcessor>(); }, 2,
          [] (KuFxProcessorBase& e) { auto& c = as<KuOverDriveProcessor> (e); return std::vector<ToneStage> { stageOf (*c.left), stageOf (*c.right) }; } },
        { "SimpleDelay", [] { return std::make_unique<KuSimpleDelayProcessor>(); }, 2,
          [] (KuFxProcessorBase& e) {
              auto& d = as<KuSimpleDelayProcessor> (e);
              return std::vector<ToneStage> { outputStageOf (*d.leftChannel), outputStageOf (*d.rightChannel) };
          } },
        { "ReverseDelay", [] { return std::make_unique<KuReverseDelayProcessor>(); }, 2,
          [] (KuFxProcessorBase& e) {
              auto& d = as<KuReverseDelayProcessor> (e);
              return std::vector<ToneStage> { outputStageOf (d.leftChannel), outputStageOf (d.rightChannel) };
          } },
        { "MultiTapDelay", [] { return std::make_unique<KuMTapDelayProcessor>(); }, 3,
          [] (KuFxProcessorBase& e) {
              auto& m = *as<KuMTapDelayProcessor> (e).engine;
              const float target = m.damping.getTargetValue();
              return std::vector<ToneStage> { { m.toneFilterLeft.cutoff, target }, { m.toneFilterRight.cutoff, target } };
          } },
    };
}

void runNoise (KuFxProcessorBase& effect, int blocks, int blockSize)
{
    juce::Random random (3);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
        effect.process (buffer, midi, blockSize);
    }
}

void expectOnTarget (const ToneRow& row, KuFxProcessorBase& effect, const char* when)
{
    for (const auto& stage : row.stages (effect))
        EXPECT_EQ (stage.cutoff, stage.target) << row.name << ", " << when;
}

TEST (ToneStages, ARateChangeTunesEveryToneFilterToItsTarget)
{
    for (const auto& row : toneRows())
    {
        // Untouched: the default tone, whatever the filter was built with.
        for (double rate : { 48000.0, 96000.0 })
        {
            auto untouched = row.create();
            untouched->initialise();
            untouched->prepareToPlay (rate, 512);
            expectOnTarget (row, *untouched, rate == 48000.0 ? "defaults at 48 kHz" : "defaults at 96 kHz");
        }

        // Restored before preparation, as hosts do.
        auto restored = row.create();
        restored->initialise();
        restored->setParameter (row.toneKnob, 0.8f);
        restored->prepareToPlay (96000.0, 512);
        expectOnTarget (row, *restored, "set before preparation");
        runNoise (*restored, 3, 512);
        expectOnTarget (row, *restored, "a few blocks later");

        // A glide under way when the rate changes ends at its target, not part-way.
        auto gliding = row.create();
        gliding->initialise();
        gliding->prepareToPlay (44100.0, 512);
        runNoise (*gliding, 20, 512);
        gliding->setParameter (row.toneKnob, 0.9f);
        runNoise (*gliding, 3, 512);
        ASSERT_NE (row.stages (*gliding)[0].cutoff, row.stages (*gliding)[0].target) << row.name << ": mid-glide";
        gliding->prepareToPlay (48000.0, 512);
        expectOnTarget (row, *gliding, "glide cut short by the rate change");
    }
}
} // namespace
