/*
 * Supplies the texts compiled into the program as two lookup tables, one German and one English,
 * keyed by the integer value of a TextId. Each accessor builds its table on its first call by
 * passing a long list of id and text pairs through one shared helper, then hands out a reference
 * to that same table on later calls. The tables are read-only afterwards and hold raw templates:
 * numbered markers such as %1 are still in them, so the code that fetches a text has to fill them
 * in. The German table is the larger one, and ids found only there have no English form here.
 */
#include "texts/BuiltInTexts.h"

#include <QHash>
#include <initializer_list>
#include <utility>

#include "texts/TextId.h"

namespace {

// Turns a braced list of pairs into a hash with one insert per pair, so both tables get their keys
// in the same way. The place of a pair in the list has no effect on lookups, so entries can be
// grouped or moved freely. Nothing checks the list: an id left out is simply absent from the hash,
// and QHash::value() then gives a null QString instead of an error. When a TextId is added, its
// text therefore has to be entered by hand in each table that should know it.
QHash<int, QString> byNumber(std::initializer_list<std::pair<TextId, QString>> texts) {
    // Starts empty and stays so for an empty list, which makes every later lookup miss without
    // failing. The hash owns its keys and its QString handles. This matters because the array
    // behind the initializer_list is temporary and is gone once the statement that calls this
    // function has finished.
    QHash<int, QString> hash;
    // The elements of an initializer_list are const, so they can be read but not moved from;
    // binding by reference avoids copying a whole pair on each pass. The QString copied into the
    // hash below is cheap, because QString shares its character data implicitly and QStringLiteral
    // places those characters in the binary at compile time.
    for (const auto& [id, text] : texts) {
        // The key is the enumerator's numeric value, so a reader of the table must apply the same
        // conversion to int before looking a text up. QHash::insert() replaces the value of a key
        // that is present already: if a list held TextId::Ok twice, first with "OK" and then with
        // "Okay", the hash would keep one entry, "Okay", with no warning. The same happens to two
        // enumerators that share one number, so an id should stand once per table.
        hash.insert(static_cast<int>(id), text);
    }
    // The result is returned by value and becomes the initial value of the caller's static table,
    // so no reference into this function survives. As the local is moved or constructed in place,
    // the several hundred entries are not copied again.
    return hash;
}

}  // namespace

// The program's own texts: German, the language every lookup falls back to.
const QHash<int, QString>& germanTexts() {
    // Built once, on the first call; C++ makes that initialisation thread-safe, and later calls
    // skip the list. Edit with care: markers are numbered, so each %n must keep its meaning across
    // languages. Adjacent literals are joined with nothing between them, so a space at a break
    // must be written, as in "gehen " before "verloren". In menu texts the letter after & is the
    // mnemonic, which the matching Tip texts omit. Leading or trailing line breaks, as in
    // CheckDeviceAndRetry or ConnectionInterruptedWorkKept, are part of the text and separate it
    // from a neighbour when texts are joined.
    static const QHash<int, QString> texts = byNumber({
        {TextId::AlreadyKnown, QStringLiteral(u"Dieser Sender ist bereits bekannt")},
        {TextId::ErrorOccurred, QStringLiteral(u"Es ist ein Fehler aufgetreten.")},
        {TextId::WriteError, QStringLiteral(u"Es ist ein Fehler beim Schreiben aufgetreten.")},
        {TextId::ReadError, QStringLiteral(u"Es ist ein Fehler beim Lesen aufgetreten")},
        {TextId::NoConnection, QStringLiteral(u"Es konnte keine Verbindung aufgebaut werden.")},
        {TextId::ErrorCaption, QStringLiteral(u"Fehlermeldung")},
        {TextId::NewTransmitter, QStringLiteral(u"Neuer Sender")},
        {TextId::NoteCaption, QStringLiteral(u"Hinweis")},
        {TextId::TransmitterNameLabel, QStringLiteral(u"Name des Senders (Max. 32 Zeichen)")},
        {TextId::KeyNameLabel, QStringLiteral(u"Name der Taste (Max. 32 Zeichen)")},
        {TextId::FunctionNameLabel, QStringLiteral(u"Name der Funktion (Max. 32 Zeichen)")},
        {TextId::CheckDeviceAndRetry,
         QStringLiteral(u"\nBitte überprüfen Sie das Gerät und versuchen Sie es erneut.")},
        {TextId::TransferQuestion,
         QStringLiteral(u"Die Konfiguration wird jetzt auf das TK570 übertragen.\nWollen Sie fortfahren?")},
        {TextId::ContinueCaption, QStringLiteral(u"Fortfahren?")},
        {TextId::UnsavedChangesLost,
         QStringLiteral(u"Es wurden Änderungen vorgenommen. Diese wurden noch nicht gesichert und gehen "
                        u"verloren.\nWollen Sie wirklich fortfahren?")},
        {TextId::NoTransmittersFound,
         QStringLiteral(u"Es wurden keine gespeicherten Sender gefunden.\nEs stehen alle Kanäle zur "
                        u"Programmierung zur Verfügung.")},
        {TextId::FunctionNotAssigned, QStringLiteral(u"Funktion nicht belegt")},
        {TextId::DataSaved, QStringLiteral(u"Daten wurden gespeichert.")},
        {TextId::DeleteError, QStringLiteral(u"Es ist ein Fehler beim Löschen aufgetreten.")},
        {TextId::Characters, QStringLiteral(u"Zeichen")},
        {TextId::TimeExceeded, QStringLiteral(u"Wartezeit überschritten")},
        {TextId::Loading, QStringLiteral(u"Bitte warten die Daten werden geladen...")},
        {TextId::Writing, QStringLiteral(u"Bitte warten die Daten werden geschrieben...")},
        {TextId::PleaseWait, QStringLiteral(u"Bitte Warten")},
        {TextId::PressTransmitterKey, QStringLiteral(u"Bitte betätigen Sie eine Taste auf dem Sender")},
        {TextId::Cancel, QStringLiteral(u"Abbrechen")},
        {TextId::Apply, QStringLiteral(u"Übernehmen")},
        {TextId::Ok, QStringLiteral(u"OK")},
        {TextId::BridgeFunctions, QStringLiteral(u"Funktionen der DALI-Brücke")},
        {TextId::DaliFunctions, QStringLiteral(u"DALI Funktionen")},
        {TextId::Name, QStringLiteral(u"Bezeichnung")},
        {TextId::RemoveQuestion,
         QStringLiteral(u"Der ausgewählte Sender wird entfernt.\nWollen Sie fortfahren?")},
        {TextId::RemoveTransmitter, QStringLiteral(u"Sender Entfernen")},
        {TextId::Delete, QStringLiteral(u"Löschen")},
        {TextId::Select, QStringLiteral(u"Auswählen")},
        {TextId::SelectDevice, QStringLiteral(u"Gerät Auswählen")},
        {TextId::SelectDevicePrompt, QStringLiteral(u"Bitte wählen Sie ein Gerät aus:")},
        {TextId::TransmitterList, QStringLiteral(u"Liste der bekannten Sender")},
        {TextId::KeyAssignment, QStringLiteral(u"Tastenzuweisung")},
        {TextId::KeyA, QStringLiteral(u"Taste A")},
        {TextId::KeyB, QStringLiteral(u"Taste B")},
        {TextId::KeyC, QStringLiteral(u"Taste C")},
        {TextId::KeyD, QStringLiteral(u"Taste D")},
        {TextId::FindKey, QStringLiteral(u"Taste ermitteln")},
        {TextId::ChangeName, QStringLiteral(u"Bezeichnung ändern")},
        {TextId::NewTransmitterNamePrompt,
         QStringLiteral(u"Bitte geben Sie eine neue Bezeichnung für den Sender ein:")},
        {TextId::NoNameGiven,
         QStringLiteral(
             u"Keine Bezeichnung vergeben.\nEs müssen mindestens drei Zeichen eingegeben werden.")},
        {TextId::Channel, QStringLiteral(u"Kanal")},
        {TextId::Online, QStringLiteral(u"Online")},
        {TextId::Offline, QStringLiteral(u"Offline")},
        {TextId::ConnectionStatus, QStringLiteral(u"Status der Verbindung:")},
        {TextId::Mode, QStringLiteral(u"Modus")},
        {TextId::Scene, QStringLiteral(u"Szene")},
        {TextId::Device, QStringLiteral(u"Gerät")},
        {TextId::All, QStringLiteral(u"Alle")},
        {TextId::Single, QStringLiteral(u"Einzeln")},
        {TextId::Group, QStringLiteral(u"Gruppe")},
        {TextId::Brightness, QStringLiteral(u"Helligkeit")},
        {TextId::NotKnown, QStringLiteral(u"Dieser Sender ist nicht bekannt")},
        {TextId::NoFunctionData,
         QStringLiteral(u"Es sind keine Funktionsdaten vorhanden. Wollen Sie eine Liste importieren?")},
        {TextId::UnsavedChangesContinue,
         QStringLiteral(
             u"Es wurden Änderungen vorgenommen. Diese wurde noch nicht gesichert. Wollen Sie fortfahren?")},
        {TextId::TwoKeyNotPossible,
         QStringLiteral(u"Für diese Taste ist eine zwei Tasten Steuerung nicht möglich.")},
        {TextId::Exit, QStringLiteral(u"Beenden")},
        {TextId::NoFreeChannel, QStringLiteral(u"Es steht kein freier Kanal mehr zur Verfügung.")},
        {TextId::ConnectionLost, QStringLiteral(u"Verbindung verloren")},
        {TextId::Used, QStringLiteral(u"Verwendet")},
        {TextId::ConnectionInterrupted,
         QStringLiteral(
             u"Die Verbindung wurde unterbrochen. Alle nicht gespeicherten Daten sind verloren.\nBitte "
             u"überprüfen Sie die USB-Verbindung. Das Programm wird geschlossen.")},
        {TextId::ImportCancelled,
         QStringLiteral(u"Der Import wurde abgebrochen. Es werden die Standardeinstellungen geladen.")},
        {TextId::Close, QStringLiteral(u"Schließen")},
        {TextId::ResetFunctionsQuestion,
         QStringLiteral(
             u"Funktionen werden auf die Werkseinstellungen zurückgesetzt. Wollen Sie fortfahren?")},
        {TextId::FunctionsChanged,
         QStringLiteral(u"Die DALI Funktionen wurden verändert. Bitte überprüfen Sie Ihre Einstellungen "
                        u"und übertragen Sie die geänderte Konfiguration auf das TK570.")},
        {TextId::TransferFunctionsBeforeLeaving,
         QStringLiteral(u"Wollen Sie die geänderten Funktionen vor dem Verlassen zum TK570 übertragen?")},
        {TextId::NoName, QStringLiteral(u"Keine Bezeichnung")},
        {TextId::FactorySettingsRestored,
         QStringLiteral(u"Die Werkseinstellungen wurden wiederhergestellt.")},
        {TextId::FactoryResetQuestion,
         QStringLiteral(u"Das TK570 DALI-Gateway wird auf die Werkseinstellungen zurückgesetzt. Alle "
                        u"Einstellungen und eingelernten Sender gehen verloren. Wollen Sie fortfahren?")},
        {TextId::NameNotStorable,
         QStringLiteral(u"Der Name enthält Zeichen, die nicht gespeichert werden können.\nNicht erlaubt "
                        u"sind \";\", \"\\\" und Zeichen außerhalb des Zeichensatzes ISO 8859-1.")},
        {TextId::UnfinishedTransfer,
         QStringLiteral(u"Eine frühere Übertragung zu diesem TK570 wurde nicht abgeschlossen; das Gerät "
                        u"enthält deshalb möglicherweise unvollständige Daten.\nJa: die Übertragung jetzt "
                        u"abschließen.\nNein: die unterbrochene Übertragung verwerfen.\nAbbrechen: beim "
                        u"nächsten Verbinden erneut fragen.")},
        {TextId::MenuFile, QStringLiteral(u"&Datei")},
        {TextId::MenuSettings, QStringLiteral(u"&Einstellungen")},
        {TextId::MenuEdit, QStringLiteral(u"&Bearbeiten")},
        {TextId::UndoItem, QStringLiteral(u"&Rückgängig")},
        {TextId::RedoItem, QStringLiteral(u"&Wiederholen")},
        {TextId::OneUnsavedChange, QStringLiteral(u"1 Änderung nicht übertragen")},
        {TextId::UnsavedChanges, QStringLiteral(u"%1 Änderungen nicht übertragen")},
        {TextId::MenuLanguage, QStringLiteral(u"&Sprache")},
        {TextId::MenuHelp, QStringLiteral(u"&Hilfe")},
        {TextId::ConnectItem, QStringLiteral(u"Verb&inden")},
        {TextId::ConnectTip, QStringLiteral(u"Verbinden")},
        {TextId::DisconnectItem, QStringLiteral(u"&Trennen")},
        {TextId::DisconnectTip, QStringLiteral(u"Verbindung trennen")},
        {TextId::WriteConfigurationItem, QStringLiteral(u"Konfiguration &übertragen")},
        {TextId::WriteConfigurationTip, QStringLiteral(u"Konfiguration übertragen")},
        {TextId::ReadConfigurationItem, QStringLiteral(u"Konfiguration &auslesen")},
        {TextId::ReadConfigurationTip, QStringLiteral(u"Konfiguration auslesen")},
        {TextId::ExitItem, QStringLiteral(u"&Beenden")},
        {TextId::FactorySettingsItem, QStringLiteral(u"&Werkseinstellungen")},
        {TextId::DaliFunctionsItem, QStringLiteral(u"&Funktionen konfigurieren")},
        {TextId::DaliFunctionsTip, QStringLiteral(u"Funktionen konfigurieren")},
        {TextId::AddTransmitterItem, QStringLiteral(u"&Neuen Sender hinzufügen")},
        {TextId::AddTransmitterTip, QStringLiteral(u"Neuen Sender hinzufügen")},
        {TextId::RenameTransmitterItem, QStringLiteral(u"Sender &umbenennen")},
        {TextId::RenameTransmitterTip, QStringLiteral(u"Sender umbenennen")},
        {TextId::SearchTransmitterItem, QStringLiteral(u"Sender su&chen")},
        {TextId::SearchTransmitterTip, QStringLiteral(u"Sender suchen")},
        {TextId::RemoveTransmitterItem, QStringLiteral(u"Sender &löschen")},
        {TextId::RemoveTransmitterTip, QStringLiteral(u"Sender löschen")},
        {TextId::GermanItem, QStringLiteral(u"&Deutsch")},
        {TextId::EnglishItem, QStringLiteral(u"&Englisch")},
        {TextId::AboutItem, QStringLiteral(u"Ü&ber")},
        {TextId::AboutTip, QStringLiteral(u"Info")},
        {TextId::RenameRowItem, QStringLiteral(u"Sender &umbenennen")},
        {TextId::DeleteRowItem, QStringLiteral(u"Sender &löschen")},
        {TextId::AddRowItem, QStringLiteral(u"&Neuen Sender hinzufügen")},
        {TextId::MenuFunctions, QStringLiteral(u"F&unktionen")},
        {TextId::ExportFunctionsItem, QStringLiteral(u"&Exportieren in Datei")},
        {TextId::ImportFunctionsItem, QStringLiteral(u"&Importieren aus Datei")},
        {TextId::WriteFunctionsItem, QStringLiteral(u"&Übertragen zum TK570")},
        {TextId::ReadFunctionsItem, QStringLiteral(u"&Auslesen vom TK570")},
        {TextId::CloseItem, QStringLiteral(u"&Schließen")},
        {TextId::FactoryDefaultsItem, QStringLiteral(u"Funktionen &zurücksetzen")},
        {TextId::EditAsDaliFunction, QStringLiteral(u"&DALI-Funktion")},
        {TextId::EditAsFixedLevel, QStringLiteral(u"&Fester Dimmwert")},
        {TextId::ModeDimTwoKey, QStringLiteral(u"DIMMEN 2-Tast-Bedienung")},
        {TextId::ModeOnOffTwoKey, QStringLiteral(u"EIN/AUS 2-Tast-Bedienung")},
        {TextId::ModeDimOneKey, QStringLiteral(u"DIMMEN 1-Tast-Bedienung")},
        {TextId::ModeOnOffOneKey, QStringLiteral(u"EIN/AUS 1-Tast-Bedienung")},
        {TextId::ModeGoToScene, QStringLiteral(u"SZENE aufrufen")},
        {TextId::ModeJumpThroughScenes, QStringLiteral(u"SPRINGE durch Szenen")},
        {TextId::ModeDeadman, QStringLiteral(u"TOTMANN 1-Tast-Bedienung")},
        {TextId::GoToSceneItem, QStringLiteral(u"Gehe zu %1")},
        {TextId::ScenesUpToItem, QStringLiteral(u"Von 0 bis %1")},
        {TextId::YesButton, QStringLiteral(u"&Ja")},
        {TextId::NoButton, QStringLiteral(u"&Nein")},
        {TextId::SimulatorNotSaved,
         QStringLiteral(u"Das simulierte Gateway konnte nicht gespeichert werden: %1")},
        {TextId::ConfigurationFileCannotRead,
         QStringLiteral(u"Die Datei „%1“ kann nicht gelesen werden: %2")},
        {TextId::ConfigurationFileNotOne,
         QStringLiteral(u"Die Datei „%1“ ist keine Konfigurationsdatei (%2).")},
        {TextId::ConfigurationFileNewer,
         QStringLiteral(u"Die Datei „%1“ hat das Format %2; dieses Programm liest Format 1. Bitte verwenden "
                        u"Sie eine neuere Version des Programms.")},
        {TextId::ConfigurationFileBadField,
         QStringLiteral(u"Die Datei „%1“ ist beschädigt: „%2“ fehlt oder ist ungültig.")},
        {TextId::ConfigurationFileOutOfRange,
         QStringLiteral(
             u"Die Datei „%1“ ist beschädigt: „%2“ liegt außerhalb des erlaubten Bereichs (%3 bis %4).")},
        {TextId::ConfigurationFileCannotWrite,
         QStringLiteral(u"Die Datei „%1“ kann nicht geschrieben werden: %2")},
        {TextId::DifferenceNotLearned,
         QStringLiteral(
             u"Kanal %1 („%2“) ist auf diesem Gateway nicht eingelernt und wird nicht übernommen.")},
        {TextId::DifferenceNotInFile,
         QStringLiteral(u"Kanal %1 ist eingelernt, aber nicht in der Datei; er bleibt, wie er ist.")},
        {TextId::TakeConfigurationQuestion,
         QStringLiteral(u"Aus der Datei wird übernommen:\n\n%1\n\nDie Änderungen werden mit der nächsten "
                        u"Übertragung geschrieben. Wollen Sie fortfahren?")},
        {TextId::NothingToTake, QStringLiteral(u"Die Datei enthält dieselben Namen, Tastenfunktionen und "
                                               u"Funktionen wie das Gateway; es gibt nichts zu übernehmen.")},
        {TextId::ConfigurationSaved, QStringLiteral(u"Die Konfiguration wurde in „%1“ gespeichert.")},
        {TextId::SaveConfigurationItem, QStringLiteral(u"Konfiguration in Datei &speichern...")},
        {TextId::LoadConfigurationItem, QStringLiteral(u"Konfiguration aus Datei &laden...")},
        {TextId::RestoreSnapshotItem, QStringLiteral(u"Sicherung &wiederherstellen...")},
        {TextId::ConfigurationFileFilter, QStringLiteral(u"Konfigurationsdateien (*.json)")},
        {TextId::SnapshotsCaption, QStringLiteral(u"Sicherungen")},
        {TextId::SnapshotSummary, QStringLiteral(u"%1 – %2 Sender: %3")},
        {TextId::NoSnapshots, QStringLiteral(u"Es gibt noch keine Sicherungen.")},
        {TextId::RestoreNeedsYes, QStringLiteral(u"Ohne Terminal wird nur mit --yes geschrieben.")},
        {TextId::AnswerYesNo, QStringLiteral(u"[j/N] ")},
        {TextId::ReplaceGatewayItem, QStringLiteral(u"Gateway &ersetzen...")},
        {TextId::ReplacePressKey,
         QStringLiteral(u"Bitte betätigen Sie eine Taste des Senders „%1“ (%2 von %3).")},
        {TextId::ReplaceQuestion,
         QStringLiteral(u"Der Assistent lernt die %1 Sender der Datei in ihre Kanäle ein und schreibt danach "
                        u"Namen, Tastenfunktionen und Funktionen. Wollen Sie fortfahren?")},
        {TextId::ReplaceSummary, QStringLiteral(u"Eingelernt: %1 von %2 Sendern; Namen, Tastenfunktionen "
                                                u"und Funktionen wurden geschrieben und geprüft.")},
        {TextId::ReplaceNotLearned, QStringLiteral(u"Nicht eingelernt: %1.")},
        {TextId::ReplaceCancelled, QStringLiteral(u"Der Assistent wurde abgebrochen.")},
        {TextId::ReplaceGatewayCaption, QStringLiteral(u"Gateway ersetzen")},
        {TextId::HandoverTitle, QStringLiteral(u"TK570 Übergabeprotokoll")},
        {TextId::HandoverStand, QStringLiteral(u"Stand %1 – Interface %2")},
        {TextId::HandoverPage, QStringLiteral(u"Seite %1 von %2")},
        {TextId::PrintHandoverItem, QStringLiteral(u"Übergabeprotokoll &drucken...")},
        {TextId::FixedTimingItem, QStringLiteral(u"Feste Warte&zeiten beim Schreiben")},
        {TextId::PdfFilter, QStringLiteral(u"PDF-Dateien (*.pdf)")},
        {TextId::FunctionFileFilter, QStringLiteral(u"Funktionsdateien (*.dli)")},
        {TextId::AllFilesFilter, QStringLiteral(u"Alle Dateien (*)")},
        {TextId::FunctionFileRefused,
         QStringLiteral(u"Die Datei „%1“ wird nicht importiert: In Zeile %2 enthält der Name „%3“ das "
                        u"Zeichen „%4“ (U+%5), das nicht gespeichert werden kann. Erlaubt sind die Zeichen "
                        u"des Zeichensatzes ISO 8859-1 außer „;“, „\\“ und Steuerzeichen.")},
        {TextId::FunctionFileNotUtf16,
         QStringLiteral(u"Funktionsdateien sind Text in UTF-16LE mit Zeilen „Name;Wert;Adresse“; diese Datei "
                        u"ist anders gespeichert.")},
        {TextId::NothingToTransfer,
         QStringLiteral(u"Das Gateway enthält diese Daten bereits; es wurde nichts geschrieben.")},
        {TextId::HandoverSaved, QStringLiteral(u"Das Übergabeprotokoll wurde in „%1“ gespeichert.")},
        {TextId::HandoverNotSaved,
         QStringLiteral(u"Das Übergabeprotokoll konnte nicht in „%1“ gespeichert werden: %2")},
        {TextId::SimulatorTitle, QStringLiteral(u"TK570 Simulator")},
        {TextId::SimulatorTransmitters, QStringLiteral(u"Handsender")},
        {TextId::SimulatorTransmitterColumn, QStringLiteral(u"Sender")},
        {TextId::SimulatorNewTransmitter, QStringLiteral(u"Neuer Handsender")},
        {TextId::SimulatorInterface, QStringLiteral(u"Interface")},
        {TextId::SimulatorPluggedIn, QStringLiteral(u"Eingesteckt")},
        {TextId::SimulatorTypeFixedWhilePlugged, QStringLiteral(u"Nur bei ausgestecktem Interface änderbar")},
        {TextId::SimulatorType, QStringLiteral(u"Typ")},
        {TextId::SimulatorFaults, QStringLiteral(u"Fehler")},
        {TextId::SimulatorBridgeMissing, QStringLiteral(u"DALI-Brücke fehlt")},
        {TextId::SimulatorEepromMissing, QStringLiteral(u"EEPROM fehlt")},
        {TextId::SimulatorTransceiverMissing, QStringLiteral(u"Transceiver fehlt")},
        {TextId::SimulatorNackOn, QStringLiteral(u"Kein ACK bei Transaktion Nr.")},
        {TextId::SimulatorShortAnswerOn, QStringLiteral(u"Kurze Antwort Nr.")},
        {TextId::SimulatorShortRequestOn, QStringLiteral(u"Kurzer Bericht Nr.")},
        {TextId::SimulatorTimeoutOn, QStringLiteral(u"Zeitüberschreitung Nr.")},
        {TextId::SimulatorArmFaults, QStringLiteral(u"Fehler scharf schalten")},
        {TextId::SimulatorTransmitterName, QStringLiteral(u"Handsender %1")},
        {TextId::SimulatorLatency, QStringLiteral(u"Übertragungszeit wie am Gerät")},
        {TextId::ConfigurationFileNameTooLong,
         QStringLiteral(u"Die Datei „%1“ kann nicht übernommen werden: „%2“ ist %3 Zeichen lang, höchstens "
                        u"%4 Zeichen passen.")},
        {TextId::NamesDoNotFit,
         QStringLiteral(u"Die Namen passen nicht in den Speicher des TK570: %1 Bytes ab Adresse %2, Platz "
                        u"ist für %3. Es wurde nichts geschrieben.")},
        {TextId::JournalNotWritten,
         QStringLiteral(u"Die Übertragung wurde nicht begonnen: Im Ordner „%1“ kann die Liste der "
                        u"Schreibvorgänge nicht gespeichert werden (%2).")},
        {TextId::UnfinishedTransferOtherGateway,
         QStringLiteral(
             u"Eine Übertragung über dieses USB-Interface wurde unterbrochen, aber zu einem anderen TK570. "
             u"Sie wird an diesem TK570 nicht fortgesetzt und bleibt für jenen erhalten.")},
        {TextId::UnfinishedReset,
         QStringLiteral(
             u"Das Zurücksetzen dieses TK570 auf die Werkseinstellungen wurde nicht abgeschlossen; "
             u"das Gerät enthält deshalb teils seine alte Konfiguration, teils die "
             u"Werkseinstellungen.\nJa: das Zurücksetzen jetzt abschließen.\nNein: das "
             u"unterbrochene Zurücksetzen verwerfen.\nAbbrechen: beim nächsten Verbinden erneut "
             u"fragen.")},
        {TextId::UnfinishedResetOtherGateway,
         QStringLiteral(
             u"Ein Zurücksetzen auf die Werkseinstellungen über dieses USB-Interface wurde "
             u"unterbrochen, aber an einem anderen TK570. Es wird an diesem TK570 nicht fortgesetzt "
             u"und bleibt für jenen erhalten.")},
        {TextId::UnfinishedResetLeft,
         QStringLiteral(
             u"Ein nicht abgeschlossenes Zurücksetzen dieses TK570 auf die Werkseinstellungen wurde "
             u"gefunden und bleibt, wie es ist; beim nächsten Verbinden wird erneut gefragt. Mit "
             u"--complete-unfinished oder an einem Terminal wird es abgeschlossen.")},
        {TextId::FunctionsDoNotMatchCodes,
         QStringLiteral(
             u"Die Funktionsnamen dieses TK570 passen nicht zu den Funktionscodes der DALI-Bridge: "
             u"Der Bereich der Funktionsnamen ist teilweise gelöscht, oder er enthält keine "
             u"Funktionen, während die Bridge eigene Codes hält. So hinterlässt keine vollständige "
             u"Übertragung und kein vollständiges Zurücksetzen ein Gerät; vermutlich wurde eines "
             u"davon unterbrochen. Es wurde nichts geschrieben.")},
        {TextId::FunctionsDoNotMatchChoices,
         QStringLiteral(u"\n\nJa: auf die Werkseinstellungen zurücksetzen.\nNein: eine Sicherung "
                        u"wiederherstellen.\nAbbrechen: das Gerät lassen, wie es ist.")},
        {TextId::ResetJournalNotWritten,
         QStringLiteral(
             u"Das Zurücksetzen auf die Werkseinstellungen wurde nicht begonnen: Im Ordner „%1“ kann die "
             u"Liste der Schreibvorgänge nicht gespeichert werden (%2). Es wurde nichts gelöscht.")},
        {TextId::FunctionsDoNotMatchLeft,
         QStringLiteral(u"Es wurde nichts geändert. „tk570 factory-reset --yes“ setzt das Gerät auf die "
                        u"Werkseinstellungen zurück, „tk570 restore DATEI --yes“ stellt eine gesicherte "
                        u"Konfiguration wieder her.")},
        {TextId::UnsavedWorkKept,
         QStringLiteral(u"Die noch nicht übertragenen Änderungen wurden gesichert. Beim nächsten Verbinden "
                        u"mit diesem TK570 werden sie zur Übernahme angeboten.")},
        {TextId::UnsavedWorkFound,
         QStringLiteral(
             u"Als die Verbindung zu diesem TK570 verloren ging, waren Änderungen noch nicht "
             u"übertragen:\n\n%1\n\nÜbernehmen: die Änderungen wieder übernehmen; sie werden mit der "
             u"nächsten Übertragung geschrieben.\nVerwerfen: die aufbewahrten Änderungen endgültig "
             u"löschen.\nSpäter: sie aufbewahren und beim nächsten Verbinden wieder anbieten.")},
        {TextId::SnapshotOtherGateway, QStringLiteral(u" – anderes Gerät?")},
        {TextId::SnapshotOfOtherGatewayQuestion,
         QStringLiteral(
             u"Diese Sicherung stammt wahrscheinlich von einem anderen TK570: ihre Sender stehen in anderen "
             u"Kanälen als die des verbundenen. Wollen Sie sie trotzdem ansehen und übernehmen?")},
        {TextId::UnsavedWorkNotKept,
         QStringLiteral(u"Die noch nicht übertragenen Änderungen konnten nicht gesichert werden: %1")},
        {TextId::Connecting, QStringLiteral(u"Verbinde …")},
        {TextId::KeyBytesNotCleared,
         QStringLiteral(
             u"Der Sender wurde in Kanal %1 eingelernt, aber seine Tastenfunktionen konnten im TK570 nicht "
             u"zurückgesetzt werden: Sie können noch die eines früheren Senders sein. Übertragen Sie die "
             u"Konfiguration (Strg+W), dabei werden die Tastenfunktionen neu geschrieben.")},
        {TextId::FunctionChange, QStringLiteral(u"Funktion %1: „%2“ (%3) → „%4“ (%5)")},
        {TextId::FunctionsImportQuestion,
         QStringLiteral(
             u"Die Funktionsdatei „%1“ ändert diese Funktionen auf dem Gateway:\n\n%2\n\nWollen Sie "
             u"sie schreiben?")},
        {TextId::UnfinishedTransferLeft,
         QStringLiteral(
             u"Eine nicht abgeschlossene Übertragung zu diesem TK570 wurde gefunden und bleibt, wie "
             u"sie ist; beim nächsten Verbinden wird erneut gefragt. Mit --complete-unfinished oder "
             u"an einem Terminal wird sie abgeschlossen.")},
        {TextId::ReplaceTimedOut,
         QStringLiteral(u"Innerhalb von %1 Sekunden wurde keine Taste des Senders „%2“ betätigt.")},
        {TextId::ReplaceLearnCancelled, QStringLiteral(u"Der Sender „%1“ wurde nicht eingelernt.")},
        {TextId::ReplaceRetryChoices,
         QStringLiteral(u"Noch einmal versuchen? „Ja“ wartet erneut auf eine Taste dieses Senders, „Nein“ "
                        u"überspringt ihn, „Abbrechen“ beendet den Assistenten.")},
        {TextId::ReplaceLearnLater,
         QStringLiteral(u"Um sie einzulernen, starten Sie den Assistenten mit derselben Datei erneut; "
                        u"eingelernte Sender bleiben dabei, wie sie sind.")},
        {TextId::ReplaceCheckDiffers,
         QStringLiteral(
             u"Eingelernt: %1 von %2 Sendern; ihre Daten wurden geschrieben, doch beim Lesen danach "
             u"weicht das Gateway von der Datei ab (Gateway → Datei):\n\n%3\n\nLaden Sie die Datei mit "
             u"„Konfiguration aus Datei laden“ und übertragen Sie die Konfiguration erneut. Bleiben "
             u"Abweichungen, prüfen Sie die Verbindung zum Gateway.")},
        {TextId::ReplaceWriteFailed,
         QStringLiteral(
             u"Eingelernt: %1 von %2 Sendern, aber beim Schreiben ihrer Namen, Tastenfunktionen und der "
             u"Funktionen ist ein Fehler aufgetreten. Sie bleiben als noch nicht übertragene Änderungen "
             u"erhalten: Prüfen Sie die Verbindung und übertragen Sie die Konfiguration erneut.")},
        {TextId::DifferenceTransmitterNameChange, QStringLiteral(u"Kanal %1: Sendername „%2“ → „%3“")},
        {TextId::DifferenceKeyNameChange, QStringLiteral(u"Kanal %1 („%2“): %3 „%4“ → „%5“")},
        {TextId::DifferenceKeyFunctionChange, QStringLiteral(u"Kanal %1 („%2“): %3 Funktion „%4“ → „%5“")},
        {TextId::RemoveNamedQuestion,
         QStringLiteral(u"Der Sender „%1“ in Kanal %2 wird entfernt.\nWollen Sie fortfahren?")},
        {TextId::RemoveUnnamedQuestion,
         QStringLiteral(u"Der Sender in Kanal %1 wird entfernt.\nWollen Sie fortfahren?")},
        {TextId::CliDescription,
         QStringLiteral(u"Konfiguriert ein TK570-DALI-Gateway von der Kommandozeile aus, über sein "
                        u"IO-Warrior-USB-Interface oder ein simuliertes Gateway.")},
        {TextId::CliUsage, QStringLiteral(u"Aufruf: tk570 [Optionen] <Befehl> [Argumente]")},
        {TextId::CliOptionsHeading, QStringLiteral(u"Optionen:")},
        {TextId::CliHelpOption, QStringLiteral(u"Zeigt diese Hilfe.")},
        {TextId::CliVersionOption, QStringLiteral(u"Zeigt die Version.")},
        {TextId::CliSimulateOption,
         QStringLiteral(
             u"Arbeitet mit dem simulierten Gateway (seiner Zustandsdatei oder der vorgegebenen).")},
        {TextId::CliInterfaceOption, QStringLiteral(u"Verwendet das Interface mit dieser Seriennummer.")},
        {TextId::CliLanguageOption,
         QStringLiteral(u"Sprache der Meldungen und vorgegebenen Texte: de oder en.")},
        {TextId::CliYesOption,
         QStringLiteral(
             u"Beantwortet die Frage des Befehls mit Ja (restore, functions import, factory-reset).")},
        {TextId::CliCompleteUnfinishedOption,
         QStringLiteral(
             u"Schließt eine nicht abgeschlossene Übertragung oder Werkseinstellung, die das Verbinden "
             u"findet, ohne Frage ab.")},
        {TextId::CliJsonOption, QStringLiteral(u"show: gibt das JSON der Konfigurationsdatei aus.")},
        {TextId::CliFixedTimingOption,
         QStringLiteral(
             u"Schreibt das EEPROM mit den festen Wartezeiten, statt auf seine Bestätigung zu warten.")},
        {TextId::CliCommands,
         QStringLiteral(
             u"Befehle:\n  list                              die angeschlossenen Interfaces: Produkt, "
             u"Seriennummer, Berichtsgröße\n  show [--json]                     verbinden und die "
             u"Konfiguration ausgeben\n  backup DATEI                      die Konfiguration des Gateways in "
             u"DATEI speichern (JSON)\n  restore DATEI [--yes]             zeigen, was DATEI ändern würde, "
             u"dann schreiben und zurücklesen\n  functions export DATEI.dli        die DALI-Funktionstabelle "
             u"in eine Funktionsdatei speichern\n  functions import DATEI.dli [--yes] zeigen, was DATEI.dli "
             u"ändern würde, dann ins Gateway schreiben\n  factory-reset --yes               das Gateway auf "
             u"Werkseinstellungen zurücksetzen\n  report DATEI.pdf                  das Übergabeprotokoll "
             u"für den Bauherrn als PDF\n\n--yes beantwortet nur die Frage des Befehls. Eine nicht "
             u"abgeschlossene Übertragung, die das Verbinden\nfindet, wird mit --complete-unfinished oder an "
             u"einem Terminal abgeschlossen, sonst beim nächsten\nVerbinden erneut angeboten.\nRückgabewert: "
             u"0 Erfolg, 1 ein Geräte- oder Dateifehler, 2 ein Aufruffehler.\nRückgabewert 3: kein Interface "
             u"angeschlossen, oder dieser Benutzer darf es nicht öffnen (siehe README, „Real hardware“).\n"
             u"Meldungen und Fortschritt "
             u"gehen auf die Standardfehlerausgabe, Maschinenausgabe auf die Standardausgabe.")},
        {TextId::CliTryHelp, QStringLiteral(u"Siehe 'tk570 --help'.")},
        {TextId::CliLanguageValue, QStringLiteral(u"--language nimmt de oder en")},
        {TextId::CliNoCommand, QStringLiteral(u"kein Befehl angegeben")},
        {TextId::CliUnknownCommand, QStringLiteral(u"unbekannter Befehl „%1“")},
        {TextId::CliWrongArguments, QStringLiteral(u"falsche Argumente für „%1“")},
        {TextId::CliFactoryResetNeedsYes,
         QStringLiteral(u"factory-reset löscht das Gateway: geben Sie --yes an")},
        {TextId::CliUnknownOption, QStringLiteral(u"unbekannte Option „%1“")},
        {TextId::CliMissingValue, QStringLiteral(u"%1 braucht einen Wert")},
        {TextId::CliNoInterfaceWithSerial, QStringLiteral(u"tk570: kein Interface mit der Seriennummer %1")},
        {TextId::CliFileValue, QStringLiteral(u"DATEI")},
        {TextId::CliSerialValue, QStringLiteral(u"SERIENNUMMER")},
        {TextId::PathIsFolder, QStringLiteral(u"es ist ein Ordner, keine reguläre Datei")},
        {TextId::PathIsFifo, QStringLiteral(u"es ist ein FIFO, keine reguläre Datei")},
        {TextId::PathIsDevice, QStringLiteral(u"es ist ein Gerät, keine reguläre Datei")},
        {TextId::PathIsSocket, QStringLiteral(u"es ist ein Socket, keine reguläre Datei")},
        {TextId::PathIsOther, QStringLiteral(u"es ist keine reguläre Datei")},
        {TextId::FunctionFileOddBytes, QStringLiteral(u"sie enthält eine ungerade Zahl von Bytes")},
        {TextId::FunctionFileNotUtf16Text, QStringLiteral(u"sie ist kein UTF-16LE-Text")},
        {TextId::FunctionFileZeroCharacter, QStringLiteral(u"sie enthält ein Nullzeichen")},
        {TextId::FunctionFileBadLine, QStringLiteral(u"Zeile %1 ist nicht „Name;Wert;Adresse“")},
        {TextId::FunctionFileNoFunction, QStringLiteral(u"sie enthält keine Funktion")},
        {TextId::FunctionFileTooManyFunctions,
         QStringLiteral(u"sie enthält %1 Funktionen; das Gateway hat acht")},
        {TextId::FunctionFileTooLarge,
         QStringLiteral(u"sie enthält %1 Bytes; eine Funktionsdatei hat höchstens %2")},
        {TextId::FunctionFileTooLargeUnknown,
         QStringLiteral(u"sie enthält mehr als %1 Bytes; eine Funktionsdatei hat höchstens %1")},
        {TextId::FunctionFileEmpty, QStringLiteral(u"sie ist leer")},
        {TextId::FailureAtDevice, QStringLiteral(u"Ursache: %1 an Adresse 0x%2, %3: %4.")},
        {TextId::FailureAtInterface, QStringLiteral(u"Ursache: USB-Interface: %1.")},
        {TextId::PermissionDeniedHint,
         QStringLiteral(u"Dieser Benutzer darf das Interface nicht öffnen. Die udev-Regel "
                        u"60-tk570-iowarrior.rules gibt dem angemeldeten Benutzer den Zugriff: siehe README, "
                        u"Abschnitt „Real hardware“. Danach das Interface neu einstecken.")},
        {TextId::SystemSays, QStringLiteral(u"Das System meldet: %1")},
        {TextId::DeviceBridge, QStringLiteral(u"DALI-Bridge")},
        {TextId::DeviceEeprom, QStringLiteral(u"Speicher (EEPROM)")},
        {TextId::DeviceTransceiver, QStringLiteral(u"PXM31-Transceiver")},
        {TextId::AboutLicense,
         QStringLiteral(
             u"Dieses Programm ist freie Software: Sie können es unter den Bedingungen der GNU General "
             u"Public License, wie von der Free Software Foundation veröffentlicht, weitergeben und/oder "
             u"verändern, entweder nach Version 3 der Lizenz oder (nach Ihrer Wahl) jeder späteren Version. "
             u"Es wird OHNE JEDE GEWÄHRLEISTUNG bereitgestellt.")},
        {TextId::AppUsage, QStringLiteral(u"Aufruf: tk570-konfigurator [Optionen]")},
        {TextId::AppDescription,
         QStringLiteral(u"Konfiguriert ein TK570-DALI-Gateway in Fenstern, über sein "
                        u"IO-Warrior-USB-Interface oder mit --simulate ein simuliertes Gateway. Die Optionen "
                        u"von Qt wie -platform NAME oder -style NAME gelten ebenfalls.")},
        {TextId::AppSimulateOption,
         QStringLiteral(u"Arbeitet mit dem simulierten Gateway (seiner Zustandsdatei oder der vorgegebenen) "
                        u"und zeigt dessen Fenster.")},
        {TextId::AppTryHelp, QStringLiteral(u"Siehe 'tk570-konfigurator --help'.")},
        {TextId::AppUnexpectedArgument, QStringLiteral(u"unerwartetes Argument „%1“")},
        {TextId::CliSimulateFaultOption,
         QStringLiteral(
             u"Lässt das simulierte Gateway ausfallen, gezählt ab dem Start: unplug zieht das Interface vor "
             u"Bericht N, nack bestätigt Transaktion N nicht, invert kehrt Datenbyte N um (geschrieben oder "
             u"gelesen), silent lässt Bericht N ohne Antwort; wiederholbar, jede ART einmal.")},
        {TextId::CliSimulateLatencyOption,
         QStringLiteral(
             u"Lässt die Übertragungszeit des simulierten Gateways vergehen wie bei der Hardware.")},
        {TextId::CliSimulateFaultValue, QStringLiteral(u"--simulate-fault „%1“: erwartet ART@N, ART unplug, "
                                                       u"nack, invert oder silent, N eine ganze Zahl ab 1")},
        {TextId::CliSimulateFaultTwice, QStringLiteral(u"--simulate-fault: %1 ist zweimal angegeben")},
        {TextId::CliSimulateOnly, QStringLiteral(u"%1 geht nur mit --simulate")},
        {TextId::CliHidOption,
         QStringLiteral(u"Spricht die Interfaces über die HID-Bibliothek (hidapi) an statt "
                        u"über den iowarrior-Treiber des Kernels.")},
        {TextId::CliNotWithSimulate, QStringLiteral(u"%1 geht nicht mit --simulate")},
        {TextId::CliFaultValue, QStringLiteral(u"ART@N")},
        {TextId::StepProbe, QStringLiteral(u"Anwesenheit prüfen")},
        {TextId::StepSelectRegister, QStringLiteral(u"Register 0x%1 wählen")},
        {TextId::StepWriteRegister, QStringLiteral(u"Register 0x%1 schreiben")},
        {TextId::StepReadRegister, QStringLiteral(u"Register 0x%1 lesen")},
        {TextId::StepSelectChannel, QStringLiteral(u"Kanal %1 wählen")},
        {TextId::StepSetAddress, QStringLiteral(u"Adresszeiger auf 0x%1 setzen")},
        {TextId::StepReadBlock, QStringLiteral(u"ab 0x%1 lesen")},
        {TextId::StepWriteBytes, QStringLiteral(u"ab 0x%1 schreiben")},
        {TextId::StepAwaitWriteCycle,
         QStringLiteral(u"nach dem Schreiben ab 0x%1 auf die Bestätigung warten")},
        {TextId::StepReadBack, QStringLiteral(u"zurücklesen und vergleichen (0x%1)")},
        {TextId::StepSelectBridgeBlock, QStringLiteral(u"Funktionsblock an Register 0x%1 wählen")},
        {TextId::StepReadBridgeBlock, QStringLiteral(u"Funktionsblock an Register 0x%1 lesen")},
        {TextId::StepWriteBridgeBlock, QStringLiteral(u"Funktionsblock an Register 0x%1 schreiben")},
        {TextId::StepOpenInterface, QStringLiteral(u"öffnen")},
        {TextId::CauseNoInterface, QStringLiteral(u"kein Interface angeschlossen")},
        {TextId::CausePermissionDenied, QStringLiteral(u"Zugriff verweigert")},
        {TextId::CauseInterfaceBusy, QStringLiteral(u"von einem anderen Programm belegt")},
        {TextId::CauseSystemError, QStringLiteral(u"vom System abgelehnt")},
        {TextId::CauseInterfaceGone, QStringLiteral(u"Interface getrennt")},
        {TextId::CauseRequestNotTaken, QStringLiteral(u"Anfrage nicht vollständig gesendet")},
        {TextId::CauseNoAnswer, QStringLiteral(u"keine Antwort innerhalb von %1 ms")},
        {TextId::CauseShortAnswer, QStringLiteral(u"Antwort zu kurz")},
        {TextId::CauseNoAcknowledge, QStringLiteral(u"keine Bestätigung (NACK), das Gerät antwortet nicht")},
        {TextId::CauseArbitrationLost, QStringLiteral(u"Bus verloren (Arbitrierung)")},
        {TextId::CauseUnexpectedCount, QStringLiteral(u"unerwartete Byte-Anzahl in der Antwort")},
        {TextId::CauseNotSettled, QStringLiteral(u"Antwort nicht abgeschlossen")},
        {TextId::CauseReadBackDiffers, QStringLiteral(u"zurückgelesene Bytes weichen ab")},
        {TextId::CauseNoTransferClass, QStringLiteral(u"Interface ohne EEPROM- und Bridge-Übertragung")},
        {TextId::CauseInterrupted, QStringLiteral(u"nicht begonnen, das Programm sollte enden")},
        {TextId::CauseReadsDisagree, QStringLiteral(u"dieselben Bytes lasen sich jedes Mal anders")},
        {TextId::CliInterrupted, QStringLiteral(u"tk570: durch %1 unterbrochen.")},
        {TextId::CliInterruptedTransferKept,
         QStringLiteral(u"Die Übertragung auf das TK570 ist nicht abgeschlossen. Sie ist gesichert und wird "
                        u"beim nächsten Verbinden über dieses Interface angeboten; --complete-unfinished "
                        u"schließt sie ab.")},
        {TextId::CliInterruptedNothingOpen,
         QStringLiteral(u"Keine Übertragung auf das TK570 ist offen geblieben.")},
        {TextId::ConnectionInterruptedWorkKept,
         QStringLiteral(u"Die Verbindung wurde unterbrochen.\nBitte überprüfen Sie die USB-Verbindung. Das "
                        u"Programm wird geschlossen.\n\n")},
        {TextId::TakeBackButton, QStringLiteral(u"&Übernehmen")},
        {TextId::DiscardButton, QStringLiteral(u"&Verwerfen")},
        {TextId::LaterButton, QStringLiteral(u"&Später")},
        {TextId::GatewayDiffersFromRead,
         QStringLiteral(u"\n\nDas TK570 enthält an den Stellen, die geschrieben werden sollen, nicht, was "
                        u"gelesen wurde (eine Störung auf dem Bus, oder ein anderes Programm hat es "
                        u"geändert). Es wurde nichts geschrieben. Bitte lesen Sie die Konfiguration neu "
                        u"(Strg+R) und nehmen Sie Ihre Änderungen danach noch einmal vor.")},
        {TextId::LearnedElsewhere,
         QStringLiteral(u"\n\nDer Sender wurde nicht in den gewählten Kanal eingelernt (eine Störung auf "
                        u"dem Bus), ein anderer Kanal hat sich geändert. Bitte prüfen Sie die Liste und "
                        u"lernen Sie jeden fehlenden Sender noch einmal ein.")},
        {TextId::Disconnect, QStringLiteral(u"Verbindung trennen")},
    });
    // The reference points to a function-local static, so it stays valid until static objects are
    // destroyed at program exit, and callers may keep it without owning anything. It should not be
    // used from destructors of other static objects that may run later. Because the table is
    // const, no caller can change a text for the others; a language-specific change needs a hash
    // of its own. Calling value() with the number of TextId::UnsavedChanges, for example, returns
    // "%1 Änderungen nicht übertragen" with the marker intact, and QString::arg(3) on that copy
    // gives "3 Änderungen nicht übertragen".
    return texts;
}

// The English forms of the program's own window texts (menus, toolbars, editors, the simulator):
// like the German ones they stand when no language file has them.
const QHash<int, QString>& englishWindowTexts() {
    // Built separately from the German table, on its own first call. It also covers command-line
    // help, file errors and failure causes. Word order may differ as long as marker numbers agree:
    // in ReplaceTimedOut, %1 is the seconds and %2 the transmitter in both languages, although
    // English puts %2 first. FunctionFileTooLargeUnknown uses %1 twice, and one arg() call fills
    // both places. Some texts quote others and must change with them: UnsavedWorkFound explains
    // "Take back", "Discard" and "Later", the labels of three buttons. Option names and fault
    // kinds such as --yes or nack stay untranslated, while FILE and KIND stand for DATEI and ART.
    static const QHash<int, QString> texts = byNumber({
        {TextId::MenuFile, QStringLiteral(u"&File")},
        {TextId::MenuSettings, QStringLiteral(u"&Settings")},
        {TextId::MenuEdit, QStringLiteral(u"&Edit")},
        {TextId::UndoItem, QStringLiteral(u"&Undo")},
        {TextId::RedoItem, QStringLiteral(u"&Redo")},
        {TextId::OneUnsavedChange, QStringLiteral(u"1 change not transferred")},
        {TextId::UnsavedChanges, QStringLiteral(u"%1 changes not transferred")},
        {TextId::MenuLanguage, QStringLiteral(u"&Language")},
        {TextId::MenuHelp, QStringLiteral(u"&Help")},
        {TextId::ConnectItem, QStringLiteral(u"&Connect")},
        {TextId::ConnectTip, QStringLiteral(u"Connect")},
        {TextId::DisconnectItem, QStringLiteral(u"&Disconnect")},
        {TextId::DisconnectTip, QStringLiteral(u"Disconnect")},
        {TextId::WriteConfigurationItem, QStringLiteral(u"&Write configuration")},
        {TextId::WriteConfigurationTip, QStringLiteral(u"Write configuration")},
        {TextId::ReadConfigurationItem, QStringLiteral(u"&Read configuration")},
        {TextId::ReadConfigurationTip, QStringLiteral(u"Read configuration")},
        {TextId::ExitItem, QStringLiteral(u"E&xit")},
        {TextId::FactorySettingsItem, QStringLiteral(u"&Factory settings")},
        {TextId::DaliFunctionsItem, QStringLiteral(u"DALI f&unctions")},
        {TextId::DaliFunctionsTip, QStringLiteral(u"DALI functions")},
        {TextId::AddTransmitterItem, QStringLiteral(u"&Add transmitter")},
        {TextId::AddTransmitterTip, QStringLiteral(u"Add transmitter")},
        {TextId::RenameTransmitterItem, QStringLiteral(u"Re&name transmitter")},
        {TextId::RenameTransmitterTip, QStringLiteral(u"Rename transmitter")},
        {TextId::SearchTransmitterItem, QStringLiteral(u"S&earch transmitter")},
        {TextId::SearchTransmitterTip, QStringLiteral(u"Search transmitter")},
        {TextId::RemoveTransmitterItem, QStringLiteral(u"Re&move transmitter")},
        {TextId::RemoveTransmitterTip, QStringLiteral(u"Remove transmitter")},
        {TextId::GermanItem, QStringLiteral(u"&German")},
        {TextId::EnglishItem, QStringLiteral(u"&English")},
        {TextId::AboutItem, QStringLiteral(u"&About")},
        {TextId::AboutTip, QStringLiteral(u"About")},
        {TextId::RenameRowItem, QStringLiteral(u"Re&name transmitter")},
        {TextId::DeleteRowItem, QStringLiteral(u"&Delete transmitter")},
        {TextId::AddRowItem, QStringLiteral(u"&Add new transmitter")},
        {TextId::MenuFunctions, QStringLiteral(u"F&unctions")},
        {TextId::ExportFunctionsItem, QStringLiteral(u"&Export into file")},
        {TextId::ImportFunctionsItem, QStringLiteral(u"&Import from file")},
        {TextId::WriteFunctionsItem, QStringLiteral(u"&Write to TK570")},
        {TextId::ReadFunctionsItem, QStringLiteral(u"&Read from TK570")},
        {TextId::CloseItem, QStringLiteral(u"&Close")},
        {TextId::FactoryDefaultsItem, QStringLiteral(u"&Factory defaults")},
        {TextId::EditAsDaliFunction, QStringLiteral(u"&DALI function")},
        {TextId::EditAsFixedLevel, QStringLiteral(u"Fixed &dimming value")},
        {TextId::ModeDimTwoKey, QStringLiteral(u"DIMMING 2-Button-Operation")},
        {TextId::ModeOnOffTwoKey, QStringLiteral(u"ON/OFF 2-Button-Operation")},
        {TextId::ModeDimOneKey, QStringLiteral(u"DIMMING 1-Button-Operation")},
        {TextId::ModeOnOffOneKey, QStringLiteral(u"ON/OFF 1-Button-Operation")},
        {TextId::ModeGoToScene, QStringLiteral(u"GO to scene")},
        {TextId::ModeJumpThroughScenes, QStringLiteral(u"JUMP through scenes")},
        {TextId::ModeDeadman, QStringLiteral(u"DEADMAN 1-Button-Operation")},
        {TextId::GoToSceneItem, QStringLiteral(u"Go to %1")},
        {TextId::ScenesUpToItem, QStringLiteral(u"From 0 to %1")},
        {TextId::YesButton, QStringLiteral(u"&Yes")},
        {TextId::NoButton, QStringLiteral(u"&No")},
        {TextId::SimulatorNotSaved, QStringLiteral(u"The simulated gateway could not be saved: %1")},
        {TextId::ConfigurationFileCannotRead, QStringLiteral(u"The file \"%1\" cannot be read: %2")},
        {TextId::ConfigurationFileNotOne,
         QStringLiteral(u"The file \"%1\" is not a configuration file (%2).")},
        {TextId::ConfigurationFileNewer,
         QStringLiteral(u"The file \"%1\" has format %2; this program reads format 1. Please use a newer "
                        u"version of the program.")},
        {TextId::ConfigurationFileBadField,
         QStringLiteral(u"The file \"%1\" is damaged: \"%2\" is missing or invalid.")},
        {TextId::ConfigurationFileOutOfRange,
         QStringLiteral(u"The file \"%1\" is damaged: \"%2\" is out of range (%3 to %4).")},
        {TextId::ConfigurationFileCannotWrite, QStringLiteral(u"The file \"%1\" cannot be written: %2")},
        {TextId::DifferenceNotLearned,
         QStringLiteral(u"Channel %1 (\"%2\") is not learned on this gateway and is not taken.")},
        {TextId::DifferenceNotInFile,
         QStringLiteral(u"Channel %1 is learned but not in the file; it stays as it is.")},
        {TextId::TakeConfigurationQuestion,
         QStringLiteral(u"From the file the following is taken:\n\n%1\n\nThe changes are written by the next "
                        u"transfer. Do you want to continue?")},
        {TextId::NothingToTake, QStringLiteral(u"The file holds the same names, key functions and functions "
                                               u"as the gateway; there is nothing to take.")},
        {TextId::ConfigurationSaved, QStringLiteral(u"The configuration was saved to \"%1\".")},
        {TextId::SaveConfigurationItem, QStringLiteral(u"&Save configuration to file...")},
        {TextId::LoadConfigurationItem, QStringLiteral(u"&Load configuration from file...")},
        {TextId::RestoreSnapshotItem, QStringLiteral(u"Restore s&napshot...")},
        {TextId::ConfigurationFileFilter, QStringLiteral(u"Configuration files (*.json)")},
        {TextId::SnapshotsCaption, QStringLiteral(u"Snapshots")},
        {TextId::SnapshotSummary, QStringLiteral(u"%1 – %2 transmitters: %3")},
        {TextId::NoSnapshots, QStringLiteral(u"There are no snapshots yet.")},
        {TextId::RestoreNeedsYes,
         QStringLiteral(u"Without a terminal nothing is written unless --yes is given.")},
        {TextId::AnswerYesNo, QStringLiteral(u"[y/N] ")},
        {TextId::ReplaceGatewayItem, QStringLiteral(u"Re&place gateway...")},
        {TextId::ReplacePressKey, QStringLiteral(u"Press any key of '%1' (%2 of %3).")},
        {TextId::ReplaceQuestion,
         QStringLiteral(u"The assistant teaches the %1 transmitters of the file into their channels, then "
                        u"writes names, key functions and functions. Do you want to continue?")},
        {TextId::ReplaceSummary, QStringLiteral(u"Learned: %1 of %2 transmitters; names, key functions "
                                                u"and functions were written and checked.")},
        {TextId::ReplaceNotLearned, QStringLiteral(u"Not learned: %1.")},
        {TextId::ReplaceCancelled, QStringLiteral(u"The assistant was cancelled.")},
        {TextId::ReplaceGatewayCaption, QStringLiteral(u"Replace gateway")},
        {TextId::HandoverTitle, QStringLiteral(u"TK570 handover sheet")},
        {TextId::HandoverStand, QStringLiteral(u"As of %1 – interface %2")},
        {TextId::HandoverPage, QStringLiteral(u"Page %1 of %2")},
        {TextId::PrintHandoverItem, QStringLiteral(u"&Print handover sheet...")},
        {TextId::FixedTimingItem, QStringLiteral(u"Fixed &waits when writing")},
        {TextId::PdfFilter, QStringLiteral(u"PDF files (*.pdf)")},
        {TextId::FunctionFileFilter, QStringLiteral(u"Function files (*.dli)")},
        {TextId::AllFilesFilter, QStringLiteral(u"All files (*)")},
        {TextId::FunctionFileRefused,
         QStringLiteral(u"The file \"%1\" is not imported: in line %2 the name \"%3\" holds the character "
                        u"\"%4\" (U+%5), which cannot be stored. Allowed are the characters of the ISO "
                        u"8859-1 character set except \";\", \"\\\" and control characters.")},
        {TextId::FunctionFileNotUtf16,
         QStringLiteral(u"Function files are UTF-16LE text with lines \"name;value;address\"; this file is "
                        u"stored differently.")},
        {TextId::NothingToTransfer,
         QStringLiteral(u"The gateway holds this data already; nothing was written.")},
        {TextId::HandoverSaved, QStringLiteral(u"The handover sheet was saved to \"%1\".")},
        {TextId::HandoverNotSaved, QStringLiteral(u"The handover sheet could not be saved to \"%1\": %2")},
        {TextId::SimulatorTitle, QStringLiteral(u"TK570 simulator")},
        {TextId::SimulatorTransmitters, QStringLiteral(u"Hand transmitters")},
        {TextId::SimulatorTransmitterColumn, QStringLiteral(u"Transmitter")},
        {TextId::SimulatorNewTransmitter, QStringLiteral(u"New hand transmitter")},
        {TextId::SimulatorInterface, QStringLiteral(u"Interface")},
        {TextId::SimulatorPluggedIn, QStringLiteral(u"Plugged in")},
        {TextId::SimulatorTypeFixedWhilePlugged, QStringLiteral(u"Can be changed while unplugged")},
        {TextId::SimulatorType, QStringLiteral(u"Type")},
        {TextId::SimulatorFaults, QStringLiteral(u"Faults")},
        {TextId::SimulatorBridgeMissing, QStringLiteral(u"DALI bridge missing")},
        {TextId::SimulatorEepromMissing, QStringLiteral(u"EEPROM missing")},
        {TextId::SimulatorTransceiverMissing, QStringLiteral(u"Transceiver missing")},
        {TextId::SimulatorNackOn, QStringLiteral(u"No ACK on transaction no.")},
        {TextId::SimulatorShortAnswerOn, QStringLiteral(u"Short answer no.")},
        {TextId::SimulatorShortRequestOn, QStringLiteral(u"Short request no.")},
        {TextId::SimulatorTimeoutOn, QStringLiteral(u"Read time-out no.")},
        {TextId::SimulatorArmFaults, QStringLiteral(u"Arm faults")},
        {TextId::SimulatorTransmitterName, QStringLiteral(u"Hand transmitter %1")},
        {TextId::SimulatorLatency, QStringLiteral(u"Transfer time as on hardware")},
        {TextId::ConfigurationFileNameTooLong,
         QStringLiteral(
             u"The file \"%1\" cannot be taken: \"%2\" is %3 characters long; at most %4 characters fit.")},
        {TextId::NamesDoNotFit, QStringLiteral(u"The names do not fit into the TK570's memory: %1 bytes from "
                                               u"address %2, there is room for %3. Nothing was written.")},
        {TextId::JournalNotWritten, QStringLiteral(u"The transfer was not started: the list of its writes "
                                                   u"cannot be kept in the folder \"%1\" (%2).")},
        {TextId::UnfinishedTransferOtherGateway,
         QStringLiteral(u"A transfer through this USB interface was cut short, but to another TK570. It is "
                        u"not continued on this TK570 and is kept for the other one.")},
        {TextId::UnfinishedReset,
         QStringLiteral(
             u"Resetting this TK570 to the factory settings was not completed, so the device holds "
             u"partly its old configuration, partly the factory settings.\nYes: complete the "
             u"factory reset now.\nNo: discard the interrupted reset.\nCancel: ask again at the "
             u"next connect.")},
        {TextId::UnfinishedResetOtherGateway,
         QStringLiteral(u"A factory reset through this USB interface was cut short, but of another TK570. It "
                        u"is not continued on this TK570 and is kept for the other one.")},
        {TextId::UnfinishedResetLeft,
         QStringLiteral(
             u"An unfinished factory reset of this TK570 was found and left as it is; the next "
             u"connect asks again. To complete it, give --complete-unfinished or run the command on "
             u"a terminal.")},
        {TextId::FunctionsDoNotMatchCodes,
         QStringLiteral(
             u"The function names of this TK570 do not match the function codes of the DALI bridge: "
             u"the function names block is partly cleared, or it holds no functions while the "
             u"bridge holds codes of its own. No complete transfer or factory reset leaves a device "
             u"like this; one of them was probably interrupted. Nothing was written.")},
        {TextId::FunctionsDoNotMatchChoices,
         QStringLiteral(
             u"\n\nYes: reset to the factory settings.\nNo: restore a snapshot.\nCancel: leave the "
             u"device as it is.")},
        {TextId::ResetJournalNotWritten,
         QStringLiteral(
             u"The factory reset was not started: the list of its writes cannot be kept in the folder "
             u"\"%1\" (%2). Nothing was erased.")},
        {TextId::FunctionsDoNotMatchLeft,
         QStringLiteral(
             u"Nothing was changed. \"tk570 factory-reset --yes\" resets the device to the factory "
             u"settings, \"tk570 restore FILE --yes\" restores a saved configuration.")},
        {TextId::UnsavedWorkKept, QStringLiteral(u"The changes not yet transferred were kept. The next "
                                                 u"connect to this TK570 offers to take them back.")},
        {TextId::UnsavedWorkFound,
         QStringLiteral(u"When the connection to this TK570 was lost, changes had not been transferred "
                        u"yet:\n\n%1\n\nTake back: take the changes back; they are written with the next "
                        u"transfer.\nDiscard: delete the kept changes for good.\nLater: keep them and offer "
                        u"them again at the next connect.")},
        {TextId::SnapshotOtherGateway, QStringLiteral(u" – another gateway?")},
        {TextId::SnapshotOfOtherGatewayQuestion,
         QStringLiteral(
             u"This snapshot is probably of another TK570: its transmitters are in other channels than those "
             u"of the connected one. Do you want to look at it and take it all the same?")},
        {TextId::UnsavedWorkNotKept,
         QStringLiteral(u"The changes not yet transferred could not be kept: %1")},
        {TextId::Connecting, QStringLiteral(u"Connecting …")},
        {TextId::KeyBytesNotCleared,
         QStringLiteral(u"The transmitter was learned into channel %1, but its key functions could not be "
                        u"reset in the TK570: they may still be those of an earlier transmitter. Write the "
                        u"configuration (Ctrl+W), which writes the key functions again.")},
        {TextId::FunctionChange, QStringLiteral(u"Function %1: \"%2\" (%3) → \"%4\" (%5)")},
        {TextId::FunctionsImportQuestion,
         QStringLiteral(u"The function file \"%1\" changes these functions on the gateway:\n\n%2\n\nDo you "
                        u"want to write them?")},
        {TextId::UnfinishedTransferLeft,
         QStringLiteral(u"An unfinished transfer to this TK570 was found and left as it is; the next connect "
                        u"asks again. To complete it, give --complete-unfinished or run the command on a "
                        u"terminal.")},
        {TextId::ReplaceTimedOut, QStringLiteral(u"No key of '%2' was pressed within %1 seconds.")},
        {TextId::ReplaceLearnCancelled, QStringLiteral(u"'%1' was not learned.")},
        {TextId::ReplaceRetryChoices,
         QStringLiteral(u"Try again? \"Yes\" waits for a key of this transmitter again, \"No\" skips it, "
                        u"\"Cancel\" ends the assistant.")},
        {TextId::ReplaceLearnLater, QStringLiteral(u"To learn them, run the assistant with the same file "
                                                   u"again; the transmitters learned stay as they are.")},
        {TextId::ReplaceCheckDiffers,
         QStringLiteral(u"Learned: %1 of %2 transmitters; their data was written, but read back "
                        u"afterwards the gateway differs from the file (gateway → file):\n\n%3\n\nLoad the "
                        u"file with \"Load configuration from file\" and write the configuration again. If "
                        u"differences remain, check the connection to the gateway.")},
        {TextId::ReplaceWriteFailed,
         QStringLiteral(u"Learned: %1 of %2 transmitters, but writing their names, key functions and the "
                        u"functions failed. They are kept as changes not yet transferred: check the "
                        u"connection and write the configuration again.")},
        {TextId::DifferenceTransmitterNameChange,
         QStringLiteral(u"Channel %1: transmitter name \"%2\" → \"%3\"")},
        {TextId::DifferenceKeyNameChange, QStringLiteral(u"Channel %1 (\"%2\"): %3 \"%4\" → \"%5\"")},
        {TextId::DifferenceKeyFunctionChange,
         QStringLiteral(u"Channel %1 (\"%2\"): %3 function \"%4\" → \"%5\"")},
        {TextId::RemoveNamedQuestion,
         QStringLiteral(u"The transmitter \"%1\" in channel %2 will be removed.\nDo you want to continue?")},
        {TextId::RemoveUnnamedQuestion,
         QStringLiteral(u"The transmitter in channel %1 will be removed.\nDo you want to continue?")},
        {TextId::CliDescription,
         QStringLiteral(u"Configures a TK570 DALI gateway from the command line, through its IO-Warrior USB "
                        u"interface or a simulated gateway.")},
        {TextId::CliUsage, QStringLiteral(u"Usage: tk570 [options] <command> [arguments]")},
        {TextId::CliOptionsHeading, QStringLiteral(u"Options:")},
        {TextId::CliHelpOption, QStringLiteral(u"Displays this help.")},
        {TextId::CliVersionOption, QStringLiteral(u"Displays the version.")},
        {TextId::CliSimulateOption,
         QStringLiteral(u"Work on the simulated gateway (its state file, or the default one).")},
        {TextId::CliInterfaceOption, QStringLiteral(u"Use the interface with this serial number.")},
        {TextId::CliLanguageOption, QStringLiteral(u"Language of messages and default texts: de or en.")},
        {TextId::CliYesOption,
         QStringLiteral(
             u"Answer the command's question with yes (restore, functions import, factory-reset).")},
        {TextId::CliCompleteUnfinishedOption,
         QStringLiteral(
             u"Complete an unfinished transfer or factory reset the connect finds, without asking.")},
        {TextId::CliJsonOption, QStringLiteral(u"show: print the configuration file's JSON.")},
        {TextId::CliFixedTimingOption,
         QStringLiteral(u"Write the EEPROM with the fixed waits instead of waiting for its acknowledge.")},
        {TextId::CliCommands,
         QStringLiteral(
             u"Commands:\n  list                              the attached interfaces: product, serial "
             u"number, report size\n  show [--json]                     connect and print the "
             u"configuration\n  backup FILE                       save the gateway's configuration to FILE "
             u"(JSON)\n  restore FILE [--yes]              show what FILE would change, then write it and "
             u"read it back\n  functions export FILE.dli         save the DALI function table to a function "
             u"file\n  functions import FILE.dli [--yes] show what FILE.dli would change, then write it to "
             u"the gateway\n  factory-reset --yes               reset the gateway to its factory state\n  "
             u"report FILE.pdf                   the handover sheet for the building's owner, as a "
             u"PDF\n\n--yes answers the command's own question only. An unfinished transfer the connect "
             u"finds is\ncompleted with --complete-unfinished or on a terminal; otherwise it is left for the "
             u"next connect.\nExit status: 0 success, 1 a device or file failure, 2 a usage error.\nExit "
             u"status 3: no "
             u"interface is attached, or this user may not open it (see the README, \"Real "
             u"hardware\").\nMessages "
             u"and progress go to standard error, machine output to standard output.")},
        {TextId::CliTryHelp, QStringLiteral(u"Try 'tk570 --help'.")},
        {TextId::CliLanguageValue, QStringLiteral(u"--language takes de or en")},
        {TextId::CliNoCommand, QStringLiteral(u"no command given")},
        {TextId::CliUnknownCommand, QStringLiteral(u"unknown command \"%1\"")},
        {TextId::CliWrongArguments, QStringLiteral(u"wrong arguments for \"%1\"")},
        {TextId::CliFactoryResetNeedsYes, QStringLiteral(u"factory-reset erases the gateway: give --yes")},
        {TextId::CliUnknownOption, QStringLiteral(u"unknown option \"%1\"")},
        {TextId::CliMissingValue, QStringLiteral(u"%1 needs a value")},
        {TextId::CliNoInterfaceWithSerial, QStringLiteral(u"tk570: no interface with serial %1")},
        {TextId::CliFileValue, QStringLiteral(u"FILE")},
        {TextId::CliSerialValue, QStringLiteral(u"SERIAL")},
        {TextId::PathIsFolder, QStringLiteral(u"it is a folder, not a regular file")},
        {TextId::PathIsFifo, QStringLiteral(u"it is a FIFO, not a regular file")},
        {TextId::PathIsDevice, QStringLiteral(u"it is a device, not a regular file")},
        {TextId::PathIsSocket, QStringLiteral(u"it is a socket, not a regular file")},
        {TextId::PathIsOther, QStringLiteral(u"it is not a regular file")},
        {TextId::FunctionFileOddBytes, QStringLiteral(u"it holds an odd number of bytes")},
        {TextId::FunctionFileNotUtf16Text, QStringLiteral(u"it is not UTF-16LE text")},
        {TextId::FunctionFileZeroCharacter, QStringLiteral(u"it holds a zero character")},
        {TextId::FunctionFileBadLine, QStringLiteral(u"line %1 is not \"name;value;address\"")},
        {TextId::FunctionFileNoFunction, QStringLiteral(u"it holds no function")},
        {TextId::FunctionFileTooManyFunctions,
         QStringLiteral(u"it holds %1 functions; the gateway has eight")},
        {TextId::FunctionFileTooLarge,
         QStringLiteral(u"it holds %1 bytes; a function file holds at most %2")},
        {TextId::FunctionFileTooLargeUnknown,
         QStringLiteral(u"it holds more than %1 bytes; a function file holds at most %1")},
        {TextId::FunctionFileEmpty, QStringLiteral(u"it is empty")},
        {TextId::FailureAtDevice, QStringLiteral(u"Cause: %1 at address 0x%2, %3: %4.")},
        {TextId::FailureAtInterface, QStringLiteral(u"Cause: USB interface: %1.")},
        {TextId::PermissionDeniedHint,
         QStringLiteral(u"This user may not open the interface. The udev rule 60-tk570-iowarrior.rules gives "
                        u"the logged-in user access: see the README, section \"Real hardware\". Plug the "
                        u"interface in again afterwards.")},
        {TextId::SystemSays, QStringLiteral(u"The system says: %1")},
        {TextId::DeviceBridge, QStringLiteral(u"DALI bridge")},
        {TextId::DeviceEeprom, QStringLiteral(u"memory (EEPROM)")},
        {TextId::DeviceTransceiver, QStringLiteral(u"PXM31 transceiver")},
        {TextId::AboutLicense,
         QStringLiteral(u"This program is free software: you can redistribute it and/or modify it under the "
                        u"terms of the GNU General Public License as published by the Free Software "
                        u"Foundation, either version 3 of the License, or (at your option) any later "
                        u"version. It comes with ABSOLUTELY NO WARRANTY.")},
        {TextId::AppUsage, QStringLiteral(u"Usage: tk570-konfigurator [options]")},
        {TextId::AppDescription,
         QStringLiteral(u"Configures a TK570 DALI gateway in windows, through its IO-Warrior USB interface "
                        u"or, with --simulate, a simulated gateway. Qt's own options, such as -platform NAME "
                        u"or -style NAME, are taken as well.")},
        {TextId::AppSimulateOption,
         QStringLiteral(
             u"Work on the simulated gateway (its state file, or the default one) and show its window.")},
        {TextId::AppTryHelp, QStringLiteral(u"Try 'tk570-konfigurator --help'.")},
        {TextId::AppUnexpectedArgument, QStringLiteral(u"unexpected argument \"%1\"")},
        {TextId::CliSimulateFaultOption,
         QStringLiteral(
             u"Let the simulated gateway fail, counted from the start: unplug pulls the interface before "
             u"report N, nack leaves transaction N unacknowledged, invert inverts data byte N (written or "
             u"read), silent leaves report N unanswered; repeatable, each KIND once.")},
        {TextId::CliSimulateLatencyOption,
         QStringLiteral(u"Let the simulated gateway's transfer time pass as on hardware.")},
        {TextId::CliSimulateFaultValue,
         QStringLiteral(u"--simulate-fault \"%1\": expected KIND@N, KIND unplug, nack, invert or silent, N a "
                        u"whole number from 1")},
        {TextId::CliSimulateFaultTwice, QStringLiteral(u"--simulate-fault: %1 is given twice")},
        {TextId::CliSimulateOnly, QStringLiteral(u"%1 works only with --simulate")},
        {TextId::CliHidOption,
         QStringLiteral(u"Reach the interfaces through the HID library (hidapi) instead of "
                        u"the kernel's iowarrior driver.")},
        {TextId::CliNotWithSimulate, QStringLiteral(u"%1 does not work with --simulate")},
        {TextId::CliFaultValue, QStringLiteral(u"KIND@N")},
        {TextId::StepProbe, QStringLiteral(u"checking its presence")},
        {TextId::StepSelectRegister, QStringLiteral(u"selecting register 0x%1")},
        {TextId::StepWriteRegister, QStringLiteral(u"writing register 0x%1")},
        {TextId::StepReadRegister, QStringLiteral(u"reading register 0x%1")},
        {TextId::StepSelectChannel, QStringLiteral(u"selecting channel %1")},
        {TextId::StepSetAddress, QStringLiteral(u"setting the address pointer to 0x%1")},
        {TextId::StepReadBlock, QStringLiteral(u"reading from 0x%1")},
        {TextId::StepWriteBytes, QStringLiteral(u"writing at 0x%1")},
        {TextId::StepAwaitWriteCycle, QStringLiteral(u"waiting for the acknowledge after writing at 0x%1")},
        {TextId::StepReadBack, QStringLiteral(u"reading back and comparing (0x%1)")},
        {TextId::StepSelectBridgeBlock, QStringLiteral(u"selecting the function block at register 0x%1")},
        {TextId::StepReadBridgeBlock, QStringLiteral(u"reading the function block at register 0x%1")},
        {TextId::StepWriteBridgeBlock, QStringLiteral(u"writing the function block at register 0x%1")},
        {TextId::StepOpenInterface, QStringLiteral(u"opening")},
        {TextId::CauseNoInterface, QStringLiteral(u"no interface attached")},
        {TextId::CausePermissionDenied, QStringLiteral(u"permission denied")},
        {TextId::CauseInterfaceBusy, QStringLiteral(u"held by another program")},
        {TextId::CauseSystemError, QStringLiteral(u"refused by the system")},
        {TextId::CauseInterfaceGone, QStringLiteral(u"interface gone (unplugged)")},
        {TextId::CauseRequestNotTaken, QStringLiteral(u"request not written in full")},
        {TextId::CauseNoAnswer, QStringLiteral(u"no answer within %1 ms")},
        {TextId::CauseShortAnswer, QStringLiteral(u"answer too short")},
        {TextId::CauseNoAcknowledge, QStringLiteral(u"no acknowledge (NACK), the device does not answer")},
        {TextId::CauseArbitrationLost, QStringLiteral(u"bus lost (arbitration)")},
        {TextId::CauseUnexpectedCount, QStringLiteral(u"unexpected byte count in the answer")},
        {TextId::CauseNotSettled, QStringLiteral(u"the answer did not settle")},
        {TextId::CauseReadBackDiffers, QStringLiteral(u"the bytes read back differ")},
        {TextId::CauseNoTransferClass, QStringLiteral(u"interface without EEPROM and bridge transfers")},
        {TextId::CauseInterrupted, QStringLiteral(u"not started, the program was asked to stop")},
        {TextId::CauseReadsDisagree, QStringLiteral(u"the same bytes read differently each time")},
        {TextId::CliInterrupted, QStringLiteral(u"tk570: interrupted by %1.")},
        {TextId::CliInterruptedTransferKept,
         QStringLiteral(
             u"The transfer to the TK570 is not complete. It is kept and offered at the next connect "
             u"through this interface; --complete-unfinished completes it.")},
        {TextId::CliInterruptedNothingOpen, QStringLiteral(u"No transfer to the TK570 was left open.")},
        {TextId::ConnectionInterruptedWorkKept,
         QStringLiteral(u"The connection was interrupted.\nPlease check the USB connection. The program will "
                        u"be closed.\n\n")},
        {TextId::TakeBackButton, QStringLiteral(u"&Take back")},
        {TextId::DiscardButton, QStringLiteral(u"&Discard")},
        {TextId::LaterButton, QStringLiteral(u"&Later")},
        {TextId::GatewayDiffersFromRead,
         QStringLiteral(u"\n\nThe TK570 does not hold what was read at the places to be written (noise on "
                        u"the bus, or another program changed it). Nothing was written. Please read the "
                        u"configuration again (Ctrl+R) and make your changes once more.")},
        {TextId::LearnedElsewhere,
         QStringLiteral(u"\n\nThe transmitter was not learned into the chosen channel (noise on the bus); "
                        u"another channel changed. Please check the list and learn every missing "
                        u"transmitter again.")},
    });
    // This table has the same lifetime as the German one but fewer keys. The ids listed in German
    // ahead of MenuFile, such as AlreadyKnown, Cancel and Ok, and the last German one, Disconnect,
    // are not in it. A caller therefore has to treat a miss as normal and test for it, for example
    // with contains() or find(), before going on to another source; value() alone would give a
    // null string for Cancel, which would show as an empty label. A new id placed in both tables
    // needs the same markers in both, since the calling code fills them without knowing the
    // language.
    return texts;
}
