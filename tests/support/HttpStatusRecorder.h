// A window that records the HTTP engine's status codes for tests, with a hook that can act
// while a code is being handled (as the Summit page does), and helpers to wait for the end.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Messages.h"

class HttpStatusRecorder : public platform::MessageTarget {
public:
    struct Code {
        int code;
        std::intptr_t value;
    };
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // Called for every code while the worker waits (for sent codes).
    std::function<void(int code, std::intptr_t value)> onCode;
    std::vector<Code> codes;

    // The codes the worker sends and waits for (posted ones left out).
    std::vector<int> SentCodes() const;
    // The same with the byte counts (19) left out too.
    std::vector<int> SentCodesWithoutCounts() const;
    bool Has(int code) const;
    std::vector<std::intptr_t> Counts() const;
    static bool IsPosted(int code) { return code == 15 || (code >= 20 && code <= 26); }
};

// Handles events until the engine is idle and every report has arrived; false on time-out.
bool RunUntilIdle(const std::function<bool()>& busy, int timeoutMs = 60000);
// Handles events until the condition holds; false on time-out.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 60000);
// Handles events for a while (to see that nothing more arrives).
void PumpFor(int ms);
