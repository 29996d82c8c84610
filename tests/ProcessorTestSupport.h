/*
 * Gives processor tests a processor built on a throwaway settings folder, a record of everything
 * its saved state carries, and helpers that push a signal through processBlock and measure how far
 * two outputs differ. TestProcessor owns the folder and the processor and gives tests access to
 * parameters by id, in normalised 0..1 values. StateRecord reads a TestProcessor when it is built,
 * so a test records one before saving and one after loading and compares them with expectEqual.
 * render and largestDifference work on plain buffers and always use two channels.
 */
#pragma once

#include "Kutresk_freeAudioProcessor.h"
#include "MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>

// A processor whose settings file lives in a fresh temporary folder.
struct TestProcessor
{
    // The temporary file only supplies a unique path; the constructor turns that path into a
    // folder, and the destructor removes it with its contents.
    juce::TemporaryFile settingsFolder;
    std::unique_ptr<Kutresk_freeAudioProcessor> processor;

    TestProcessor()
    {
        settingsFolder.getFile().createDirectory();
        processor = std::make_unique<Kutresk_freeAudioProcessor> (settingsFolder.getFile());
    }

    ~TestProcessor()
    {
        // The processor is destroyed first, so it no longer uses its settings folder when the
        // folder is deleted.
        processor.reset();
        settingsFolder.getFile().deleteRecursively();
    }

    Kutresk_freeAudioProcessor& operator*() { return *processor; }
    Kutresk_freeAudioProcessor* operator->() { return processor.get(); }

    // The id must name an existing parameter: the pointer from getParameter is dereferenced
    // without a check.
    juce::RangedAudioParameter& param (const juce::String& id) { return *processor->valueTreeState->getParameter (id); }
    float value (const juce::String& id) { return param (id).getValue(); }
    void set (const juce::String& id, float normalised) { param (id).setValueNotifyingHost (normalised); }
};

// Everything a state carries (preset file or host chunk), to compare a processor before and after.
struct StateRecord
{
    std::map<juce::String, float> values;
    juce::String presetName;
    std::map<juce::String, float> snapshotValues;
    int snapshotIndex = 0;
    int slotOrders[3] {};

    explicit StateRecord (TestProcessor& p)
    {
        // Values are normalised 0..1, keyed by parameter id.
        for (const auto& id : p->paramIDs)
            values[id] = p.value (id);
        presetName = p->presetName.toString();
        // Snapshot values are stored as text in the snap_a and snap_b children and parsed back,
        // under keys such as "snap_a/<id>".
        for (const char* child : { "snap_a", "snap_b" })
            for (const auto& id : p->paramIDs)
                snapshotValues[child + juce::String ("/") + id]
                    = (float) p->snapshots.getChildWithName (child)[id].toString().getDoubleValue();
        snapshotIndex = (int) p->snapshotIndex.getValue();
        for (int band = 0; band < 3; ++band)
            slotOrders[band] = (int) p->slotOrderValues[band].getValue();
    }

    void expectEqual (const StateRecord& other) const
    {
        // Floats are compared exactly, and at() throws if the other record lacks an id.
        for (const auto& [id, value] : values)
            EXPECT_EQ (value, other.values.at (id)) << id;
        EXPECT_EQ (presetName, other.presetName);
        for (const auto& [key, value] : snapshotValues)
            EXPECT_EQ (value, other.snapshotValues.at (key)) << key;
        EXPECT_EQ (snapshotIndex, other.snapshotIndex);
        for (int band = 0; band < 3; ++band)
            EXPECT_EQ (slotOrders[band], other.slotOrders[band]) << band;
    }
};

// Runs `numSamples` frames of signal (channel, frame) through processBlock in blocks of
// blockSize, from the given first frame, and returns the output.
inline juce::AudioBuffer<float> render (juce::AudioProcessor& processor, int numSamples, int blockSize,
                                        const std::function<float (int, int)>& signal, int firstFrame = 0)
{
    juce::AudioBuffer<float> out (2, numSamples), block (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 256 run as 256, 256, 256 and 232.
        const int n = juce::jmin (blockSize, numSamples - start);
        // With avoidReallocating set, shrinking for the short last block keeps the existing
        // storage.
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, signal (ch, firstFrame + start + i));
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}

// Compares both channels only over the shorter of the two lengths, so each buffer needs at least
// two channels.
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}
