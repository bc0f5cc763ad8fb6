#pragma once
#include "app/AppOptions.h"

namespace Corvane {

// Sets up the stand-ins for the ad and analytics SDKs from the command line.
void InstallServices(const AppOptions& options);
// Headless runs are repeatable: after the first frame they wait for the readiness check, so
// its completion always lands in the second frame.
void SettleServices();
// Lets the SDK stand-ins finish (a running readiness check) before the process ends.
void RemoveServices();

}  // namespace Corvane
