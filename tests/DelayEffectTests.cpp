// Behaviour every delay effect shares: echo gain and feedback ratio, tempo from the play head,
// and a reset that leaves nothing of the old audio.
#include "DelayTestSupport.h"
#include "KuEnvDelayProcessor.h"
#include "KuMTapDelayProcessor.h"
#include "KuPingPongDelayProcessor.h"
#include "KuReverseDelayProcessor.h"
#include "KuSimpleDelayProcessor.h"

#include <gtest/gtest.h>

#include <functional>

using namespace delaytest;

namespace
{
// One delay effect as the parameterised suite sees it: how to build it, where its delay-time state
// lives, and the numbers the shared tests expect of it.
struct DelayKind
{
    // Also the suffix of each generated test name, for example
    // Delays/DelayEffects.AfterResetNoOldEchoSounds/PingPong, so it must stay letters, digits and
    // underscores as gtest requires.
    std::string name;
    // Returns a fresh effect that has been neither initialised nor prepared; prepared() does both.
    std::function<std::unique_ptr<KuFxProcessorBase>()> create;
    // Reaches into the concrete class through an unchecked static_cast, so each row's create and
    // timeState must name the same class.
    std::function<KuDelayTimeState& (KuFxProcessorBase&)> timeState; // left channel's, or the engine's
    // Exact target of the feedback dip ramp just after a tempo change, compared with EXPECT_EQ
    // rather than a tolerance.
    float dipDepth;
    // Applied only by the reset test.
    Controls loud; // strong feedback and full level
};

// Lets gtest print a parameter as its name in failure messages instead of dumping its bytes.
void PrintTo (const DelayKind& kind, std::ostream* os) { *os << kind.name; }

// Unchecked downcast; it is only correct when e really is a T.
template <typename T>
T& as (KuFxProcessorBase& e) { return static_cast<T&> (e); }

// In every row index 0 is set to 0.3 and index 4 to 1.0. Rows differ in which indices get 1.0 for
// feedback: 1 for Simple and Reverse, 2 for Env and PingPong, and both for MultiTap.
std::vector<DelayKind> delayKinds()
{
    return {
        { "Simple", [] { return std::make_unique<KuSimpleDelayProcessor>(); },
          [] (KuFxProcessorBase& e) -> KuDelayTimeState& { return as<KuSimpleDelayProcessor> (e).leftChannel->time; },
          0.83f, { { 0, 0.3f }, { 1, 1.0f }, { 4, 1.0f } } },
        { "Env", [] { return std::make_unique<KuEnvDelayProcessor>(); },
          [] (KuFxProcessorBase& e) -> KuDelayTimeState& { return as<KuEnvDelayProcessor> (e).leftChannel->time; },
          0.77f, { { 0, 0.3f }, { 2, 1.0f }, { 4, 1.0f } } },
        { "PingPong", [] { return std::make_unique<KuPingPongDelayProcessor>(); },
          [] (KuFxProcessorBase& e) -> KuDelayTimeState& { return as<KuPingPongDelayProcessor> (e).engine->time; },
          0.77f, { { 0, 0.3f }, { 2, 1.0f }, { 4, 1.0f } } },
        { "Reverse", [] { return std::make_unique<KuReverseDelayProcessor>(); },
          [] (KuFxProcessorBase& e) -> KuDelayTimeState& { return as<KuReverseDelayProcessor> (e).leftChannel.time; },
          0.83f, { { 0, 0.3f }, { 1, 1.0f }, { 4, 1.0f } } },
        { "MultiTap", [] { return std::make_unique<KuMTapDelayProcessor>(); },
          [] (KuFxProcessorBase& e) -> KuDelayTimeState& { return as<KuMTapDelayProcessor> (e).engine->time; },
          0.77f, { { 0, 0.3f }, { 1, 1.0f }, { 2, 1.0f }, { 4, 1.0f } } },
    };
}

// The defaults match the 44100.0 that the suite's tests pass to runSilence and renderImpulse.
std::unique_ptr<KuFxProcessorBase> prepared (const DelayKind& kind, double rate = 44100.0, int blockSize = 512)
{
    // Calls initialise before prepareToPlay, the same order every test in this file uses.
    auto e = kind.create();
    e->initialise();
    e->prepareToPlay (rate, blockSize);
    return e;
}

class DelayEffects : public ::testing::TestWithParam<DelayKind>
{
};

// The expectations show that v = 1 is two beats and v = 0 an eighth of a beat. At 120 BPM that is
// 2 × 0.5 s = 1 s. At 20 BPM it is 6 s, clamped to 4 s. At 300 BPM and v = 0 it is 0.2 s / 8 =
// 0.025 s, raised to 0.03 s.
TEST_P (DelayEffects, SyncedTimesFollowThePlayHeadAndOnlyARealTempoChangeDips)
{
    auto effect = prepared (GetParam());
    auto& time = GetParam().timeState (*effect);
    // Declared after the effect, so the head is destroyed first; the effect is detached from it at
    // the end of the test.
    TempoPlayHead head;
    effect->setPlayHead (&head);

    effect->setParameter (5, 1.0f); // sync
    effect->setParameter (0, 1.0f); // a whole note
    head.setBpm (120.0);
    // 0.05 s is 2205 samples, which runSilence rounds up to five 512-sample blocks.
    runSilence (*effect, 0.05, 44100.0);
    EXPECT_FLOAT_EQ (time.delayTime.getTargetValue(), 1.0f) << "120 BPM, v = 1";

    head.setBpm (20.0);
    // 0.01 s is 441 samples, a single block, so the new target must appear within one block.
    runSilence (*effect, 0.01, 44100.0);
    EXPECT_FLOAT_EQ (time.delayTime.getTargetValue(), 4.0f) << "20 BPM gives 6 s, held at 4 s";

    effect->setParameter (0, 0.0f);
    head.setBpm (300.0);
    runSilence (*effect, 0.01, 44100.0);
    EXPECT_FLOAT_EQ (time.delayTime.getTargetValue(), 0.03f) << "300 BPM at v = 0 gives 0.025 s, raised";

    // One second lets the dips started by the tempo changes above run out; the two assertions
    // confirm this before the no-dip checks rely on it.
    runSilence (*effect, 1.0, 44100.0);
    ASSERT_EQ (time.feedbackDip.ramp.getTargetValue(), 1.0f);
    ASSERT_EQ (time.feedbackDip.ramp.getCountdown(), 0);

    runSilence (*effect, 0.05, 44100.0);
    EXPECT_EQ (time.feedbackDip.ramp.getTargetValue(), 1.0f) << "an unchanged tempo must not dip";
    EXPECT_EQ (time.feedbackDip.ramp.getCountdown(), 0);

    // An empty optional makes getPosition report no position at all.
    head.position.reset();
    runSilence (*effect, 0.05, 44100.0);
    EXPECT_EQ (effect->tempo, 300.0f) << "a play head without a position keeps the last tempo";
    EXPECT_EQ (time.feedbackDip.ramp.getTargetValue(), 1.0f);

    // Free time is left to settle for a second so that freeTime is a stable reference.
    effect->setParameter (5, 0.0f);
    runSilence (*effect, 1.0, 44100.0);
    const float freeTime = time.delayTime.getTargetValue();
    head.setBpm (150.0);
    // 0.001 s is 44.1 samples, so this runs one 64-sample block and reads the dip target straight
    // after the change.
    runSilence (*effect, 0.001, 44100.0, 64);
    EXPECT_EQ (time.feedbackDip.ramp.getTargetValue(), GetParam().dipDepth) << "a tempo change dips even with sync off";
    EXPECT_EQ (time.delayTime.getTargetValue(), freeTime);
    effect->setPlayHead (nullptr);
}

TEST_P (DelayEffects, AfterResetNoOldEchoSounds)
{
    // The pass without reset runs first as a control: it shows that the old echoes are still
    // audible without reset, so the silence expected after reset means something.
    for (bool withReset : { false, true })
    {
        auto effect = prepared (GetParam());
        applyControls (*effect, GetParam().loud);

        // A fixed seed, rebuilt on each pass, feeds both passes the same noise.
        juce::Random random (11);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // 170 blocks of 512 samples is 87040 samples, about 1.97 s at 44.1 kHz.
        for (int block = 0; block < 170; ++block)
        {
            fillNoise (buffer, random, 512);
            buffer.applyGain (0.5f);
            effect->process (buffer, midi, 512);
        }

        if (withReset)
            effect->reset();

        // Impulse heights of zero make this three seconds (132300 samples) of silent input, so any
        // output can only come from the noise fed in before.
        const auto after = renderImpulse (*effect, 3 * 44100, 0.0f, 0.0f);
        if (withReset)
            EXPECT_LT (peak (after, 0, after.getNumSamples()), 1.0e-6f) << GetParam().name;
        else
            EXPECT_GT (peak (after, 0, after.getNumSamples()), 1.0e-2f) << GetParam().name << ": the check must be able to fail";
    }
}

// ValuesIn copies the rows into the suite, and the lambda turns each row's name into the test-name
// suffix.
INSTANTIATE_TEST_SUITE_P (Delays, DelayEffects, ::testing::ValuesIn (delayKinds()),
                          [] (const ::testing::TestParamInfo<DelayKind>& p) { return p.param.name; });

// The mono echoes of the simple and envelope delays: knobs at 0.5 give 1.2 x 0.5 x 0.75 per
// side, the feedback knob sets the ratio of successive echoes.
struct EchoRow
{
    const char* name;
    std::function<std::unique_ptr<KuFxProcessorBase>()> create;
    Controls controls;
    // Expected first-echo gain per channel, where 0 means that channel must stay silent. feedback
    // is the expected ratio of the second echo's gain to the first.
    float leftGain, rightGain, feedback;
};

TEST (DelayEchoes, ImpulseEchoesAtTheSetTimeWithTheKnobGainsAndRatios)
{
    auto simple = [] { return std::make_unique<KuSimpleDelayProcessor>(); };
    auto env = [] { return std::make_unique<KuEnvDelayProcessor>(); };
    // Simple: 0 time, 1 feedback, 2 tone, 3 pan, 4 level. Env: 0 time, 1 amount, 2 feedback, 3 pan, 4 level.
    const EchoRow rows[] = {
        { "simple, feedback knob 0", simple, { { 0, 0.5f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.5f }, { 4, 0.5f } }, 0.45f, 0.45f, 0.01f },
        { "simple, feedback knob 1", simple, { { 0, 0.5f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 0.5f }, { 4, 0.5f } }, 0.45f, 0.45f, 0.98f },
        { "simple, panned left", simple, { { 0, 0.5f }, { 1, 0.5f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 0.5f } }, 0.6f, 0.0f, 0.7375f },
        { "env, feedback knob 0", env, { { 0, 0.5f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.5f }, { 4, 0.5f } }, 0.45f, 0.45f, 0.01f },
        { "env, feedback knob 1", env, { { 0, 0.5f }, { 1, 0.0f }, { 2, 1.0f }, { 3, 0.5f }, { 4, 0.5f } }, 0.45f, 0.45f, 0.98f },
    };

    // 0.1732 × 44100 = 7638.12, which rounds to 7638 samples.
    const int delay = (int) std::lround (0.1732f * 44100.0f); // free time at v = 0.5

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto effect = row.create();
        effect->initialise();
        effect->prepareToPlay (44100.0, 512);
        applyControls (*effect, row.controls);
        // Three seconds of silence let the knob ramps and the time glide settle before the
        // impulse.
        runSilence (*effect, 3.0, 44100.0);

        // 22914 samples holds the first echo near 7638 and the second near 15276.
        const auto out = renderImpulse (*effect, 3 * delay, 1.0f, 1.0f);
        const float gains[] = { row.leftGain, row.rightGain };
        for (int ch = 0; ch < 2; ++ch)
        {
            // Checks the whole output from sample 1 on, leaving out sample 0 where the impulse was
            // fed in.
            if (gains[ch] == 0.0f)
            {
                EXPECT_LT (echoGain (out, ch, 1, out.getNumSamples()), 1.0e-6f) << "channel " << ch;
                continue;
            }
            // The glide settles within a few samples below the set time.
            const int first = onset (out, ch, 1, out.getNumSamples());
            // With delay = 7638 the onset must fall in 7632..7640.
            EXPECT_GE (first, delay - 6) << "channel " << ch;
            EXPECT_LE (first, delay + 2) << "channel " << ch;

            // The windows [7618, 10638) and [15256, 18276) each hold one echo and do not overlap,
            // so g1 and g2 measure separate echoes.
            const float g1 = echoGain (out, ch, delay - 20, delay + 3000);
            const float g2 = echoGain (out, ch, 2 * delay - 20, 2 * delay + 3000);
            // The tolerance is 1% of the expected gain, for example 0.45 ± 0.0045.
            EXPECT_NEAR (g1, gains[ch], 0.01f * gains[ch]) << "channel " << ch;
            EXPECT_NEAR (g2 / g1, row.feedback, 0.01f * row.feedback) << "channel " << ch;
            // The range [1, 7618) must hold no early leak or pre-echo.
            EXPECT_LT (echoGain (out, ch, 1, delay - 20), 1.0e-6f) << "nothing before the echo";
        }
    }
}
} // namespace

namespace
{
// A dying echo scaled by the near-zero pan gain (fastSqrt (0) is about 8e-20) must not reach a
// silent output as subnormal samples.
TEST (DelayEchoes, DyingEchoesPannedAwayLeaveNoSubnormalsInSilence)
{
    struct Row { const char* name; std::function<std::unique_ptr<KuFxProcessorBase>()> create; Controls controls; };
    // Both rows set the time and feedback knobs to 0, the pan knob to 0 and the level to 1, so the
    // echo decays quickly on a side panned to near-zero gain.
    const Row rows[] = {
        { "simple", [] { return std::make_unique<KuSimpleDelayProcessor>(); }, { { 0, 0.0f }, { 1, 0.0f }, { 3, 0.0f }, { 4, 1.0f } } },
        { "env", [] { return std::make_unique<KuEnvDelayProcessor>(); }, { { 0, 0.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 1.0f } } },
    };

    for (const auto& row : rows)
    {
        auto effect = row.create();
        effect->initialise();
        effect->prepareToPlay (44100.0, 512);
        applyControls (*effect, row.controls);
        runSilence (*effect, 0.5, 44100.0);

        const auto out = renderImpulse (*effect, 5 * 44100, 1.0f, 1.0f);
        // -1 is the answer meaning firstBadSample found no offending sample in the whole buffer.
        EXPECT_EQ (firstBadSample (out, out.getNumSamples()), -1) << row.name;
    }
}
} // namespace

namespace
{
// The multi-tap's damping and the ping-pong's band-pass take two ramp steps per block, one for each
// side's filter. Whatever the parity of the ramp's step count (17 at 44.1 kHz, 38 at 96 kHz), both
// filters end on the target.
TEST (DelayEchoes, TwoStepRampsEndWithBothFiltersOnTheTarget)
{
    struct Row
    {
        const char* name;
        // builtAt is given before initialise and rate to prepareToPlay. The two differ only in the
        // multi-tap rows at 48, 96 and 192 kHz.
        double builtAt, rate;
        bool multiTap;
    };
    const Row rows[] = {
        { "multi-tap at 44.1 kHz", 44100.0, 44100.0, true },
        { "multi-tap at 48 kHz", 44100.0, 48000.0, true },
        { "multi-tap at 96 kHz", 44100.0, 96000.0, true },
        { "multi-tap at 192 kHz", 44100.0, 192000.0, true },
        { "ping-pong at 44.1 kHz", 44100.0, 44100.0, false },
        { "ping-pong built at 96 kHz", 96000.0, 96000.0, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::unique_ptr<KuFxProcessorBase> effect;
        if (row.multiTap)
            effect = std::make_unique<KuMTapDelayProcessor>();
        else
            effect = std::make_unique<KuPingPongDelayProcessor>();
        effect->setRateAndBufferSizeDetails (row.builtAt, 512);
        effect->initialise();
        effect->prepareToPlay (row.rate, 512);
        runSilence (*effect, 0.5, row.rate);

        // Each knob value ramps from the previous one: to a full swing up, a full swing down, and
        // an in-between target.
        for (float knob : { 1.0f, 0.0f, 0.37f })
        {
            effect->setParameter (3, knob);
            // 60 × 512 / rate seconds times rate is always 30720 samples, exactly 60 blocks at any
            // rate.
            runSilence (*effect, 60.0 * 512.0 / row.rate, row.rate); // 60 blocks: every ramp is over

            float left, right, target;
            if (row.multiTap)
            {
                auto& e = *static_cast<KuMTapDelayProcessor&> (*effect).engine;
                left = e.toneFilterLeft.cutoff;
                right = e.toneFilterRight.cutoff;
                target = e.damping.getTargetValue();
            }
            else
            {
                auto& e = *static_cast<KuPingPongDelayProcessor&> (*effect).engine;
                left = e.bandPassLeft.frequency;
                right = e.bandPassRight.frequency;
                target = e.bandPassFrequency.getTargetValue();
            }
            // An exact comparison: both sides' filters must end on the target, not merely near it.
            EXPECT_EQ (left, target) << "knob 4 at " << knob;
            EXPECT_EQ (right, target) << "knob 4 at " << knob;
        }
    }
}
} // namespace

namespace
{
// A long delay time must be reached, not only approached: once the time smoothing has settled, an
// echo lands within one sample of the set time at every rate.
TEST (DelayEchoes, LongTimesLandWithinOneSampleOfTheSetTime)
{
    struct Row
    {
        const char* name;
        std::function<std::unique_ptr<KuFxProcessorBase>()> create;
        Controls controls;
        // seconds is the expected delay. settleSeconds is the silence run before the impulse,
        // longer for the multi-tap.
        double bpm, seconds, settleSeconds;
    };
    // Synced whole notes at 30 BPM are 4 s; the envelope delay holds every time below 0.99 s.
    const Row rows[] = {
        { "simple", [] { return std::make_unique<KuSimpleDelayProcessor>(); },
          { { 5, 1.0f }, { 0, 1.0f }, { 1, 0.0f }, { 4, 1.0f } }, 30.0, 4.0, 2.5 },
        { "envelope", [] { return std::make_unique<KuEnvDelayProcessor>(); },
          { { 0, 1.0f }, { 1, 0.0f }, { 2, 0.0f }, { 4, 1.0f } }, 120.0, 0.99, 2.5 },
        { "ping-pong", [] { return std::make_unique<KuPingPongDelayProcessor>(); },
          { { 5, 1.0f }, { 0, 1.0f }, { 2, 0.0f }, { 4, 1.0f } }, 30.0, 4.0, 2.5 },
        { "multi-tap", [] { return std::make_unique<KuMTapDelayProcessor>(); },
          { { 5, 1.0f }, { 0, 1.0f }, { 1, 0.25f }, { 2, 0.0f }, { 4, 1.0f } }, 30.0, 4.0, 7.0 },
    };

    for (const auto& row : rows)
    {
        for (double rate : { 44100.0, 96000.0, 192000.0 })
        {
            SCOPED_TRACE (std::string (row.name) + " at " + std::to_string ((int) rate) + " Hz");
            auto effect = row.create();
            effect->initialise();
            effect->prepareToPlay (rate, 512);
            // Declared after the effect, so the head is detached at the line after renderImpulse,
            // once rendering is done.
            TempoPlayHead head;
            head.setBpm (row.bpm);
            effect->setPlayHead (&head);
            applyControls (*effect, row.controls);
            runSilence (*effect, row.settleSeconds, rate);

            // For example 4 × 44100 = 176400 samples, or 0.99 × 44100 = 43659 for the envelope
            // row.
            const double expected = row.seconds * rate;
            // Left channel only, rendered 0.05 s past the expected arrival (2205 samples at 44.1
            // kHz).
            const auto out = renderImpulse (*effect, (int) (expected + 0.05 * rate), 1.0f, 0.0f);
            effect->setPlayHead (nullptr);

            int arrival = -1;
            float loudest = 0.0f;
            // The search starts 0.05 s before the expected arrival, so the impulse at sample 0
            // never counts as the echo.
            for (int i = (int) (expected - 0.05 * rate); i < out.getNumSamples(); ++i)
                if (std::abs (out.getSample (0, i)) > loudest)
                {
                    loudest = std::abs (out.getSample (0, i));
                    arrival = i;
                }

            // Also ensures arrival was set before it is compared.
            ASSERT_GT (loudest, 0.2f); // the multi-tap's tone filter spreads the impulse at high rates
            EXPECT_NEAR (arrival, expected, 1.0) << (expected - arrival) << " samples early";
        }
    }
}

// The reverse delay's time is what its segments and its echo line follow: a synced 1.5 s
// (a dotted half note at 60 BPM) must be reached within one sample.
TEST (DelayEchoes, ReverseDelayTimeSettlesWithinOneSampleOfTheSetTime)
{
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        KuReverseDelayProcessor effect;
        effect.initialise();
        effect.prepareToPlay (rate, 512);
        TempoPlayHead head;
        head.setBpm (60.0);
        effect.setPlayHead (&head);
        // With sync on (index 5), the 0.9 setting for index 0 gives the 1.5 s that the test
        // targets.
        applyControls (effect, { { 5, 1.0f }, { 0, 0.9f } });
        // 8.5 s of silence lets the long time glide settle at every rate.
        runSilence (effect, 8.5, rate);
        effect.setPlayHead (nullptr);

        for (auto* channel : { &effect.leftChannel, &effect.rightChannel })
        {
            // Reads the last entry of the 512-sample block, the time in seconds at the end of the
            // most recent block.
            const double seconds = channel->timeBuffer.getSample (0, 511);
            // One sample is about 0.023 ms at 44.1 kHz, where 1.5 s is 66150 samples.
            EXPECT_NEAR (seconds * rate, 1.5 * rate, 1.0) << rate << " Hz: " << (1.5 - seconds) * 1000.0 << " ms early";
        }
    }
}
} // namespace
