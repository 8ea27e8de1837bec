// The driver commands that control and observe the ad networks and the platform's
// identity; rows of the table in app/driver_commands.cpp.
#pragma once

#include "app/driver_commands.h"

namespace app {

// platform android|iphone|other
void setPlatform(CommandContext& c, const Args& a);
// ads ready KIND yes|no: the network has (or lacks) an ad of that kind now and for
// later loads.
void adsReady(CommandContext& c, const Args& a);
// ads delay KIND SECONDS: from a load of that kind to its answer.
void adsDelay(CommandContext& c, const Args& a);
// ads restart [SETTING=VALUE...]: the ad objects and any ad screen go at the end of
// the frame; the next scene that holds an ad manager starts the networks again with
// the build settings changed as given (VALUE as JSON: true, 2.5, "text"; a bare word
// is a text).
void adsRestart(CommandContext& c, const Args& a);
// expect shown KIND|all N: full-screen ads shown so far.
void expectShown(CommandContext& c, const Args& a);
// expect adcalls "CALL" N: network calls recorded exactly as CALL.
void expectAdCalls(CommandContext& c, const Args& a);
// print adcalls: every kept network call, one a line (the last kKeptCalls; a first
// line counts the earlier ones when there are more).
void printAdCalls(CommandContext& c, const Args& a);
// expect banner yes|no: whether a banner is on screen.
void expectBanner(CommandContext& c, const Args& a);
// expect count NAME N: live objects of that exact name (being destroyed not counted).
void expectCount(CommandContext& c, const Args& a);

}  // namespace app
