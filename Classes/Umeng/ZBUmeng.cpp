/*
 * Passes each report's name and kind on to sendUmengMsg, turning a null name into an empty string
 * first.
 */
#include "Umeng/ZBUmeng.h"

#include "Umeng/sendUmengMsg.h"

void ZBUmeng::event(const char* name) {
    sendUmengMsg(name ? name : "", UMengEventTypeEvent);
}

void ZBUmeng::beginLogPageView(const char* name) {
    sendUmengMsg(name ? name : "", UMengEventTypeBeginPage);
}

void ZBUmeng::endLogPageView(const char* name) {
    sendUmengMsg(name ? name : "", UMengEventTypeEndPage);
}
