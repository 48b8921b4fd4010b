#pragma once
// The one analytics report: forwarded to the host's analytics class, which talks to the service.

#include <string>

#include "Umeng/UMengEventType.h"

// Sends one event or page report to the host ("sendAnalyticsMeg" on the analytics class).
// A host without the method costs the report and two log lines; the caller is never told.
void sendUmengMsg(std::string name, UMengEventType type);
