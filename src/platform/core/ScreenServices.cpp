#include "platform/core/ScreenServices.h"

#include "platform/core/Exception.h"

#include <QLoggingCategory>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace lw {

// Boxes shown without a screen are part of normal operation: info level, off unless asked for.
Q_LOGGING_CATEGORY(lcScreen, "lw.screen", QtWarningMsg)

namespace {

// Null stands for the default implementation. The pointer is atomic because any thread may ask for
// the screen while another installs one.
std::atomic<ScreenServices*> gCurrent{nullptr};

const char* IconName(MsgDlgType icon)
{
    switch (icon) {
    case mtWarning: return "warning";
    case mtError: return "error";
    case mtInformation: return "information";
    case mtConfirmation: return "confirmation";
    case mtCustom: break;
    }
    return "none";
}

}  // namespace

int ResultOf(MsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbHelp: break;
    }
    return mrNone;
}

MsgDlgBtn DefaultButtonOf(const MessageBoxRequest& request)
{
    // Help never closes a box, so it is masked out; otherwise it could be chosen and answer
    // mrNone.
    const MsgDlgButtons closing = request.Buttons & ~MsgDlgButtons(mbHelp);
    // A requested default counts only if the box offers it: Yes and No with Cancel as default
    // falls through to the search, which picks Yes.
    if (request.DefaultButton && closing.testFlag(*request.DefaultButton))
        return *request.DefaultButton;
    for (MsgDlgBtn b : {mbOK, mbYes, mbRetry, mbNo, mbCancel, mbAbort, mbIgnore})
        if (closing.testFlag(b))
            return b;
    return mbOK;  // a box without a closing button still closes with OK
}

QString ModalResultName(int result)
{
    switch (result) {
    case mrNone: return QStringLiteral("mrNone");
    case mrOk: return QStringLiteral("mrOk");
    case mrCancel: return QStringLiteral("mrCancel");
    case mrAbort: return QStringLiteral("mrAbort");
    case mrRetry: return QStringLiteral("mrRetry");
    case mrIgnore: return QStringLiteral("mrIgnore");
    case mrYes: return QStringLiteral("mrYes");
    case mrNo: return QStringLiteral("mrNo");
    }
    return QString::number(result);
}

QString ExceptionMessage(const std::exception& e)
{
    // Our own exceptions keep their text as a QString; what() is bytes and has to be decoded from
    // the local 8-bit encoding.
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromLocal8Bit(e.what());
}

int ScreenServices::MessageBox(const QString& title, const QString& text, MsgDlgType icon,
                               MsgDlgButtons buttons, std::optional<MsgDlgBtn> defaultButton)
{
    const MessageBoxRequest request{.Title = title, .Text = text, .Icon = icon, .Buttons = buttons, .DefaultButton = defaultButton};
    return MessageBox(request);
}

void ScreenServices::Terminate(const QString& message, int exitCode)
{
    // An override may leave by throwing; the exception then passes through here and the abort
    // below is not reached.
    DoTerminate(message, exitCode);
    // A replacement that returns would let the caller run on past the end of the program.
    std::fputs("Terminate returned; aborting\n", stderr);
    std::abort();
}

int DefaultScreenServices::MessageBox(const MessageBoxRequest& request)
{
    const int answer = ResultOf(DefaultButtonOf(request));
    qCInfo(lcScreen).noquote() << "box" << IconName(request.Icon) << request.Title << ":" << request.Text
                               << "->" << ModalResultName(answer);
    return answer;
}

void DefaultScreenServices::SetCursor(int) {}

qintptr DefaultScreenServices::SendMessage(unsigned, quintptr, qintptr)
{
    return 0;
}

void DefaultScreenServices::PostMessage(unsigned, quintptr, qintptr) {}

void DefaultScreenServices::HandleException(const std::exception& e)
{
    // EAbort is the silent exception: it ends an action without any report, so it is dropped
    // before the log.
    if (dynamic_cast<const EAbort*>(&e))
        return;
    qCWarning(lcScreen).noquote() << "unhandled exception:" << ExceptionMessage(e);
}

void DefaultScreenServices::DoTerminate(const QString& message, int exitCode)
{
    if (!message.isEmpty()) {
        const QByteArray text = message.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    }
    std::fflush(nullptr);
    std::exit(exitCode);
}

ScreenServices& DefaultScreen()
{
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static DefaultScreenServices instance;
    return instance;
}

ScreenServices& Screen()
{
    ScreenServices* current = gCurrent.load(std::memory_order_acquire);
    return current ? *current : DefaultScreen();
}

ScreenServices* SetScreenServices(ScreenServices* services)
{
    // Reading the old pointer and storing the new one is a single step, so two callers at once
    // cannot both be told they replaced the same one.
    ScreenServices* previous = gCurrent.exchange(services, std::memory_order_acq_rel);
    return previous ? previous : &DefaultScreen();
}

}  // namespace lw
