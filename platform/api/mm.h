// Declarations of the multimedia (winmm) calls of the Windows API subset (see win32.h):
// the system time, the periodic timer, MIDI output and playing WAVE sounds. Each call
// returns what the documented call returns, failures included.
#pragma once

#include "api/types.h"

using MMRESULT = UINT;
using MMVERSION = UINT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11

// Milliseconds since the system started; the log's time stamps and the tests use it.
DWORD WINAPI timeGetTime();

// The multimedia timer. Its periods run from 1 ms to 1 000 000 ms; a periodic event
// calls its function on a thread of its own, against absolute deadlines.
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020
#define TIME_KILL_SYNCHRONOUS 0x0100

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};
using LPTIMECAPS = TIMECAPS *;

using TIMECALLBACK = void CALLBACK(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                   DWORD_PTR dw2);
using LPTIMECALLBACK = TIMECALLBACK *;

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod);
MMRESULT WINAPI timeEndPeriod(UINT uPeriod);
// Returns the event's id, 0 on failure. Killing an event from another thread waits for
// a callback that is running; an event's own callback may kill it.
MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK fptc, DWORD_PTR dwUser,
                             UINT fuEvent);
MMRESULT WINAPI timeKillEvent(UINT uTimerID);

// MIDI output. Device 0 is the built-in software synthesizer, which the mapper
// (MIDI_MAPPER) also reaches.
using LPHMIDIOUT = HMIDIOUT *;

#define MIDI_MAPPER (static_cast<UINT>(-1))
#define MAXPNAMELEN 32
#define CALLBACK_NULL 0x00000000
#define MOD_MAPPER 5
#define MOD_SWSYNTH 7

struct MIDIOUTCAPSA {
    WORD wMid;
    WORD wPid;
    MMVERSION vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
};
using LPMIDIOUTCAPSA = MIDIOUTCAPSA *;

UINT WINAPI midiOutGetNumDevs();
MMRESULT WINAPI midiOutGetDevCapsA(UINT_PTR uDeviceID, LPMIDIOUTCAPSA pmoc, UINT cbmoc);
MMRESULT WINAPI midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback,
                            DWORD_PTR dwInstance, DWORD fdwOpen);
// One packed message: status in bits 0-7, data bytes in bits 8-15 and 16-23. A message
// whose low byte is a data byte continues the last status (running status).
MMRESULT WINAPI midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg);
// Turns off every note on every channel.
MMRESULT WINAPI midiOutReset(HMIDIOUT hmo);
MMRESULT WINAPI midiOutClose(HMIDIOUT hmo);

// WAVE sounds, mixed into the same audio device as the synthesizer; a new sound cuts
// off the one playing. Sounds are WAVE resources (SND_RESOURCE, type "WAVE") or WAVE
// files in memory (SND_MEMORY); a null name stops the sound that plays.
#define SND_SYNC 0x00000000
#define SND_ASYNC 0x00000001
#define SND_NODEFAULT 0x00000002
#define SND_MEMORY 0x00000004
#define SND_NOSTOP 0x00000010
#define SND_RESOURCE 0x00040004

BOOL WINAPI PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
