// MIDI output: one device, the software synthesizer (device 0), which the MIDI mapper
// also reaches. Any number of handles may be open at once; they share the synthesizer.
#include "mm/audio_mixer.h"
#include "win32.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>

namespace platform::mm {
namespace {

constexpr UINT_PTR kSynthesizer = 0;
// How long opening an output waits for the sound font at most; loading takes 50 to
// 400 ms on an idle machine.
constexpr std::chrono::milliseconds kSoundFontWait{5000};

struct MidiOutput {
    // The status byte that a message without one continues.
    BYTE runningStatus = 0;
};

// The open handles. Left alive at exit, like the mixer they feed.
struct Outputs {
    std::mutex lock;
    std::set<MidiOutput *> open;
};

Outputs &OpenOutputs()
{
    static Outputs *const outputs = new Outputs;
    return *outputs;
}

bool IsMapper(UINT_PTR device)
{
    return device == MIDI_MAPPER || device == static_cast<UINT_PTR>(-1);
}

MIDIOUTCAPSA Capabilities(UINT_PTR device)
{
    MIDIOUTCAPSA caps{};
    caps.wMid = 0xFFFF; // no registered manufacturer
    caps.wPid = 0xFFFF;
    caps.vDriverVersion = 0x0100;
    caps.wChannelMask = 0xFFFF;
    if (IsMapper(device)) {
        std::strcpy(caps.szPname, "MIDI Mapper");
        caps.wTechnology = MOD_MAPPER;
    } else {
        std::strcpy(caps.szPname, "Vellumora Software Synthesizer");
        caps.wTechnology = MOD_SWSYNTH;
        caps.wVoices = 256;
        caps.wNotes = 256;
    }
    return caps;
}

} // namespace
} // namespace platform::mm

using namespace platform::mm;

UINT WINAPI midiOutGetNumDevs()
{
    return 1;
}

MMRESULT WINAPI midiOutGetDevCapsA(UINT_PTR uDeviceID, LPMIDIOUTCAPSA pmoc, UINT cbmoc)
{
    if (uDeviceID != kSynthesizer && !IsMapper(uDeviceID))
        return MMSYSERR_BADDEVICEID;
    if (pmoc == nullptr)
        return MMSYSERR_INVALPARAM;
    const MIDIOUTCAPSA caps = Capabilities(uDeviceID);
    std::memcpy(pmoc, &caps, std::min<std::size_t>(cbmoc, sizeof caps));
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR, DWORD_PTR, DWORD fdwOpen)
{
    if (phmo == nullptr)
        return MMSYSERR_INVALPARAM;
    if (uDeviceID != kSynthesizer && uDeviceID != MIDI_MAPPER)
        return MMSYSERR_BADDEVICEID;
    // Only outputs without a callback are offered.
    if (fdwOpen != CALLBACK_NULL)
        return MMSYSERR_INVALFLAG;
    AudioMixer &mixer = Mixer();
    // The output opens once the synthesizer can sound, as a device's driver returns
    // once the device is ready: notes sent before the sound font has loaded are lost,
    // and the tune that a program starts on opening would begin without its first notes.
    mixer.WaitSynthesizerLoaded(kSoundFontWait);
    auto *output = new MidiOutput;
    Outputs &outputs = OpenOutputs();
    std::lock_guard guard(outputs.lock);
    outputs.open.insert(output);
    mixer.OpenMidi();
    *phmo = reinterpret_cast<HMIDIOUT>(output);
    return MMSYSERR_NOERROR;
}

// The calls on a handle hold the handle table's lock until the synthesizer has the
// message, so that nothing sent on a handle arrives after it was closed.
MMRESULT WINAPI midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg)
{
    Outputs &outputs = OpenOutputs();
    std::lock_guard guard(outputs.lock);
    const auto found = outputs.open.find(reinterpret_cast<MidiOutput *>(hmo));
    if (found == outputs.open.end())
        return MMSYSERR_INVALHANDLE;
    MidiOutput &output = **found;
    BYTE status = dwMsg & 0xFF;
    BYTE data1 = (dwMsg >> 8) & 0xFF;
    BYTE data2 = (dwMsg >> 16) & 0xFF;
    if (status < 0x80) {
        // Running status: the data bytes move down one place.
        if (output.runningStatus == 0)
            return MMSYSERR_NOERROR;
        data2 = data1;
        data1 = status;
        status = output.runningStatus;
    } else if (status < 0xF0) {
        output.runningStatus = status;
    } else {
        // System messages mean nothing to the synthesizer; common ones end running status.
        if (status < 0xF8)
            output.runningStatus = 0;
        return MMSYSERR_NOERROR;
    }
    Mixer().MidiMessage(status, data1 & 0x7F, data2 & 0x7F);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutReset(HMIDIOUT hmo)
{
    Outputs &outputs = OpenOutputs();
    std::lock_guard guard(outputs.lock);
    if (outputs.open.count(reinterpret_cast<MidiOutput *>(hmo)) == 0)
        return MMSYSERR_INVALHANDLE;
    Mixer().MidiNotesOff();
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutClose(HMIDIOUT hmo)
{
    auto *output = reinterpret_cast<MidiOutput *>(hmo);
    Outputs &outputs = OpenOutputs();
    std::lock_guard guard(outputs.lock);
    if (outputs.open.erase(output) == 0)
        return MMSYSERR_INVALHANDLE;
    delete output;
    Mixer().CloseMidi();
    return MMSYSERR_NOERROR;
}
