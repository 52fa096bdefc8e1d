#pragma once

#include <QString>

class GatewaySession;
class WindowDialogs;

// The handover sheet of the configuration the window shows, as a PDF the user places: the file
// dialog starts in the folder; the message says where it was saved or why it was not.
void saveHandoverSheet(WindowDialogs& dialogs, GatewaySession& session, const QString& startFolder);
