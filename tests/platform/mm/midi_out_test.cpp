/*
 * Checks the MIDI output functions as a Windows program calls them: the device list, the life of a
 * handle from open to close, and the error codes for bad arguments. It looks at return codes and
 * filled structures, not at sound. The fixture selects SDL's dummy audio driver before each test,
 * so opening an output needs no sound hardware. Device 0 and MIDI_MAPPER can both be opened, and
 * every handle must be closed on its own.
 */
#include "win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class MidiOut : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MidiOut, HasOneDeviceTheSoftwareSynthesizerAlsoReachedThroughTheMapper)
{
    EXPECT_EQ(midiOutGetNumDevs(), 1u);

    MIDIOUTCAPSA caps{};
    ASSERT_EQ(midiOutGetDevCapsA(0, &caps, sizeof caps), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_STREQ(caps.szPname, "Vellumora Software Synthesizer");
    EXPECT_EQ(caps.wTechnology, MOD_SWSYNTH);
    // One bit per channel: all 16 are available.
    EXPECT_EQ(caps.wChannelMask, 0xFFFF);

    ASSERT_EQ(midiOutGetDevCapsA(MIDI_MAPPER, &caps, sizeof caps), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_STREQ(caps.szPname, "MIDI Mapper");
    EXPECT_EQ(caps.wTechnology, MOD_MAPPER);

    EXPECT_EQ(midiOutGetDevCapsA(1, &caps, sizeof caps), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(midiOutGetDevCapsA(0, nullptr, sizeof caps), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));

    // A short structure gets only what fits.
    MIDIOUTCAPSA partial;
    // The filler shows which bytes the call has written.
    std::memset(&partial, 0xAB, sizeof partial);
    // The name begins after 8 bytes of maker, product and version, so 12 bytes have room for 4 of
    // its characters and no terminator. The fifth must still be filler.
    ASSERT_EQ(midiOutGetDevCapsA(0, &partial, 12), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_EQ(std::string(partial.szPname, 4), "Vell");
    EXPECT_EQ(static_cast<unsigned char>(partial.szPname[4]), 0xAB);
}

TEST_F(MidiOut, OpensHandlesThatWorkUntilClosed)
{
    HMIDIOUT synthesizer = nullptr, mapped = nullptr;
    ASSERT_EQ(midiOutOpen(&synthesizer, 0, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    ASSERT_EQ(midiOutOpen(&mapped, MIDI_MAPPER, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_NE(synthesizer, mapped);

    EXPECT_EQ(midiOutShortMsg(synthesizer, 0x7F3C90), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    // The low byte 0x3C is below 0x80 and thus no status, so the 0x90 of the message before still
    // applies: key 60 with velocity 0, which ends the note.
    EXPECT_EQ(midiOutShortMsg(synthesizer, 0x003C), static_cast<MMRESULT>(MMSYSERR_NOERROR)) << "running status";
    EXPECT_EQ(midiOutReset(mapped), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_EQ(midiOutClose(synthesizer), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_EQ(midiOutClose(mapped), static_cast<MMRESULT>(MMSYSERR_NOERROR));

    // A closed handle gets an error code from every call, a second close included, just as a null
    // one does.
    EXPECT_EQ(midiOutShortMsg(synthesizer, 0x7F3C90), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(midiOutReset(synthesizer), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(midiOutClose(synthesizer), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(midiOutShortMsg(nullptr, 0x7F3C90), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
}

TEST_F(MidiOut, RefusesUnknownDevicesAndCallbacks)
{
    HMIDIOUT output = nullptr;
    EXPECT_EQ(midiOutOpen(&output, 1, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(midiOutOpen(nullptr, 0, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    // The value of CALLBACK_WINDOW in the Windows headers.
    constexpr DWORD kWindowCallback = 0x00010000;
    EXPECT_EQ(midiOutOpen(&output, 0, 0, 0, kWindowCallback), static_cast<MMRESULT>(MMSYSERR_INVALFLAG));
    // None of the refused opens may have written a handle.
    EXPECT_EQ(output, nullptr);
}

} // namespace
