/*
 * Asks for a target path, writes the session's configuration there as a PDF and reports the
 * outcome in one message.
 */
#include "ui/HandoverSheetCommand.h"

#include "gateway/GatewaySession.h"
#include "report/HandoverSheet.h"
#include "ui/WindowDialogs.h"

void saveHandoverSheet(WindowDialogs& dialogs, GatewaySession& session, const QString& startFolder) {
    const Texts& texts = session.texts();
    const std::optional<QString> chosen =
        dialogs.chooseFile(true, startFolder, texts.text(TextId::PdfFilter), QStringLiteral("pdf"));
    // Without a chosen path nothing is written and no message appears.
    if (!chosen) {
        return;
    }
    const QString& path = *chosen;
    QString cause;
    // The cause is read only for the failure text; this one flag picks text, caption and icon, so
    // they agree.
    const bool written = HandoverSheet::write(path, session.configuration(false), texts, &cause);
    session.messages().showFixed(written ? texts.text(TextId::HandoverSaved).arg(path)
                                         : texts.text(TextId::HandoverNotSaved).arg(path, cause),
                                 texts.text(written ? TextId::NoteCaption : TextId::ErrorCaption),
                                 written ? UserMessage::Icon::Information : UserMessage::Icon::Error);
}
