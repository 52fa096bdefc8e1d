/*
 * Ties a catalog to one chosen language: text() hands the number and the language's file name to
 * the catalog at each call, so setLanguage() counts from the next text asked for.
 */
#pragma once

#include <QString>

#include "texts/Language.h"
#include "texts/TextCatalog.h"
#include "texts/TextId.h"

// The program's texts in the language chosen for the user interface.
class Texts {
public:
    Texts(const TextCatalog& catalog, int languageId)
        : catalog_(catalog), language_(Language::forId(languageId)) {}

    QString text(TextId id) const { return catalog_.lookup(static_cast<int>(id), language_.fileName); }
    const Language& language() const { return language_; }
    void setLanguage(int languageId) { language_ = Language::forId(languageId); }
    const TextCatalog& catalog() const { return catalog_; }

private:
    // Not owned: the catalog must outlive this object.
    const TextCatalog& catalog_;
    Language language_;
};
