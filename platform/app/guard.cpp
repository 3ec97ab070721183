/*
 * Runs a handler and turns whatever it throws into an error box and a false return, so the calling
 * event code only has a bool to look at.
 */
#include "platform/app/guard.h"

#include "platform/app/error_box.h"
#include "platform/app/failure.h"

#include <new>

bool guarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const Failure& failure) {
        showErrorBox(failure.message());
    } catch (const std::bad_alloc&) {
        showErrorBox(QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown failure"));
    }
    return false;
}
