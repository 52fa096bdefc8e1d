/*
 * Holds the built-in German wording as one table from message number to text, built inside the
 * function and handed out by constant reference. The first call fills the table and later calls
 * return the same object, so nothing has to be set up beforehand. Callers pick a text by its
 * number, which makes the numbers the contract: wording can change freely, while a renumbered
 * entry no longer answers to its old number. The entries are complete strings without placeholders
 * such as %1, so changing details have to be added around them. The wording covers error messages,
 * questions, button captions and window labels alike.
 */
#include "texts/GermanTexts.h"

#include <QHash>

// The program's own texts: German, the language every lookup falls back to.
const QHash<int, QString>& germanTexts() {
    // The numbers have gaps, for example 110 is followed by 113 and 197 by 1001, so a hash fits
    // better than an array index. A number without an entry, such as 111, gives an empty QString
    // through value(). Keep each number unique, because a later duplicate replaces the earlier one
    // without a compiler error. The u prefix makes UTF-16 literals, and umlauts survive only if
    // the compiler reads this source as UTF-8. Adjacent literals join without a separator, so a
    // split sentence needs its space inside the quotes. Text 121 starts with a newline, so it
    // begins a new line when appended to another message.
    static const QHash<int, QString> texts = {
        {104, QStringLiteral(u"Dieser Sender ist bereits bekannt")},
        {105, QStringLiteral(u"Es ist ein Fehler aufgetreten.")},
        {106, QStringLiteral(u"Es ist ein Fehler beim Schreiben aufgetreten.")},
        {107, QStringLiteral(u"Es ist ein Fehler beim Lesen aufgetreten")},
        {108, QStringLiteral(u"Es konnte keine Verbindung aufgebaut werden.")},
        {109, QStringLiteral(u"Fehlermeldung")},
        {110, QStringLiteral(u"Neuer Sender")},
        {113, QStringLiteral(u"Hinweis")},
        {114, QStringLiteral(u"Name des Senders (Max. 32 Zeichen)")},
        {115, QStringLiteral(u"Name der Taste (Max. 32 Zeichen)")},
        {116, QStringLiteral(u"Name der Funktion (Max. 32 Zeichen)")},
        {121, QStringLiteral(u"\nBitte überprüfen Sie das Gerät und versuchen Sie es erneut.")},
        {124,
         QStringLiteral(u"Die Konfiguration wird jetzt auf das TK570 übertragen.\nWollen Sie fortfahren?")},
        {125, QStringLiteral(u"Fortfahren?")},
        {126, QStringLiteral(u"Es wurden Änderungen vorgenommen. Diese wurden noch nicht gesichert und gehen "
                             u"verloren.\nWollen Sie wirklich fortfahren?")},
        {127, QStringLiteral(u"Es wurden keine gespeicherten Sender gefunden.\nEs stehen alle Kanäle zur "
                             u"Programmierung zur Verfügung.")},
        {128, QStringLiteral(u"Funktion nicht belegt")},
        {129, QStringLiteral(u"Daten wurden gespeichert.")},
        {130, QStringLiteral(u"Es ist ein Fehler beim Löschen aufgetreten.")},
        {131, QStringLiteral(u"Zeichen")},
        {132, QStringLiteral(u"Wartezeit überschritten")},
        {133, QStringLiteral(u"Bitte warten die Daten werden geladen...")},
        {134, QStringLiteral(u"Bitte warten die Daten werden geschrieben...")},
        {135, QStringLiteral(u"Bitte Warten")},
        {136, QStringLiteral(u"Bitte betätigen Sie eine Taste auf dem Sender")},
        {137, QStringLiteral(u"Abbrechen")},
        {138, QStringLiteral(u"Übernehmen")},
        {139, QStringLiteral(u"OK")},
        {140, QStringLiteral(u"Funktionen der DALI-Brücke")},
        {141, QStringLiteral(u"DALI Funktionen")},
        {142, QStringLiteral(u"Bezeichnung")},
        {143, QStringLiteral(u"Der ausgewählte Sender wird entfernt.\nWollen Sie fortfahren?")},
        {144, QStringLiteral(u"Sender Entfernen")},
        {145, QStringLiteral(u"Löschen")},
        {146, QStringLiteral(u"Auswählen")},
        {147, QStringLiteral(u"Gerät Auswählen")},
        {148, QStringLiteral(u"Bitte wählen Sie ein Gerät aus:")},
        {149, QStringLiteral(u"Liste der bekannten Sender")},
        {150, QStringLiteral(u"Tastenzuweisung")},
        {151, QStringLiteral(u"Taste A")},
        {152, QStringLiteral(u"Taste B")},
        {153, QStringLiteral(u"Taste C")},
        {154, QStringLiteral(u"Taste D")},
        {155, QStringLiteral(u"Taste ermitteln")},
        {156, QStringLiteral(u"Bezeichnung ändern")},
        {157, QStringLiteral(u"Bitte geben Sie eine neue Bezeichnung für den Sender ein:")},
        {158, QStringLiteral(
                  u"Keine Bezeichnung vergeben.\nEs müssen mindestens drei Zeichen eingegeben werden.")},
        {159, QStringLiteral(u"Kanal")},
        {160, QStringLiteral(u"Online")},
        {161, QStringLiteral(u"Offline")},
        {162, QStringLiteral(u"Status der Verbindung:")},
        {165, QStringLiteral(u"Modus")},
        {166, QStringLiteral(u"Szene")},
        {167, QStringLiteral(u"Gerät")},
        {168, QStringLiteral(u"Alle")},
        {169, QStringLiteral(u"Einzeln")},
        {170, QStringLiteral(u"Gruppe")},
        {171, QStringLiteral(u"Helligkeit")},
        {172, QStringLiteral(u"Dieser Sender ist nicht bekannt")},
        {175, QStringLiteral(u"Es sind keine Funktionsdaten vorhanden. Wollen Sie eine Liste importieren?")},
        {176,
         QStringLiteral(
             u"Es wurden Änderungen vorgenommen. Diese wurde noch nicht gesichert. Wollen Sie fortfahren?")},
        {177, QStringLiteral(u"Für diese Taste ist eine zwei Tasten Steuerung nicht möglich.")},
        {179, QStringLiteral(u"Beenden")},
        {181, QStringLiteral(u"Es steht kein freier Kanal mehr zur Verfügung.")},
        {183, QStringLiteral(u"Verbindung verloren")},
        {184, QStringLiteral(u"Verwendet")},
        {185, QStringLiteral(
                  u"Die Verbindung wurde unterbrochen. Alle nicht gespeicherten Daten sind verloren.\nBitte "
                  u"überprüfen Sie die USB-Verbindung. Das Programm wird geschlossen.")},
        {186, QStringLiteral(u"Der Import wurde abgebrochen. Es werden die Standardeinstellungen geladen.")},
        {188, QStringLiteral(u"Schließen")},
        {190, QStringLiteral(
                  u"Funktionen werden auf die Werkseinstellungen zurückgesetzt. Wollen Sie fortfahren?")},
        {191, QStringLiteral(u"Die DALI Funktionen wurden verändert. Bitte überprüfen Sie Ihre Einstellungen "
                             u"und übertragen Sie die geänderte Konfiguration auf das TK570.")},
        {192,
         QStringLiteral(u"Wollen Sie die geänderten Funktionen vor dem Verlassen zum TK570 übertragen?")},
        {193, QStringLiteral(u"Keine Bezeichnung")},
        {194, QStringLiteral(u"Die Werkseinstellungen wurden wiederhergestellt.")},
        {195,
         QStringLiteral(u"Das TK570 DALI-Gateway wird auf die Werkseinstellungen zurückgesetzt. Alle "
                        u"Einstellungen und eingelernten Sender gehen verloren. Wollen Sie fortfahren?")},
        {196, QStringLiteral(u"Der Name enthält Zeichen, die nicht gespeichert werden können.\nNicht erlaubt "
                             u"sind \";\", \"\\\" und Zeichen außerhalb des Zeichensatzes ISO 8859-1.")},
        {197,
         QStringLiteral(u"Eine frühere Übertragung zu diesem TK570 wurde nicht abgeschlossen; das Gerät "
                        u"enthält deshalb möglicherweise unvollständige Daten.\nJa: die Übertragung jetzt "
                        u"abschließen.\nNein: die unterbrochene Übertragung verwerfen.\nAbbrechen: beim "
                        u"nächsten Verbinden erneut fragen.")},
        {1001, QStringLiteral(u"Verbindung trennen")},
    };
    // The reference stays valid after the call because the table has static storage and lives
    // until the program's static objects are destroyed at exit; a local without static would leave
    // it dangling. Initialisation of such a local is thread-safe, so two threads making the first
    // call still get one fully built table. The const type keeps callers from altering the shared
    // texts; code that needs a changed set can copy the hash, which shares its data until the
    // first write and then separates. Iterating gives no numeric order, so sort the keys first if
    // a list should run from 104 to 1001.
    return texts;
}
