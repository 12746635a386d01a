#include "InputService.h"

#include <QTimer>

namespace nuvela::platform {

void InputService::run(Completion done, const std::function<Result()>& call)
{
    if (!begin(done))
        return;
    endLater(std::move(done), call());
}

bool InputService::begin(Completion& done)
{
    if (!busy_) {
        busy_ = true;
        return true;
    }
    QTimer::singleShot(0, this, [done = std::move(done)] { done(Result::refused(Refusal::Busy)); });
    return false;
}

void InputService::end(const Completion& done, const Result& result)
{
    busy_ = false;
    done(result);
}

void InputService::endLater(Completion done, Result result)
{
    QTimer::singleShot(0, this, [this, done = std::move(done), result = std::move(result)] { end(done, result); });
}

} // namespace nuvela::platform
