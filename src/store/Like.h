#pragma once

#include <QString>

namespace vorn {

// LIKE with text a user typed. The text is bound as a parameter, never pasted into the
// statement, and its own "%", "_" and "\" match themselves:
//
//     "UPPER(OKRESLENIE) LIKE UPPER(:wzorzec) " + kLikeEscape
//     {{"wzorzec", LikePattern(typed, LikeMatch::Contains)}}
//
// Case matters to LIKE on every engine; UPPER() on both sides makes the search case-blind,
// Polish letters too.
inline const QString kLikeEscape = QStringLiteral("ESCAPE '\\'");

enum class LikeMatch
{
    Whole,    // the whole text
    Prefix,   // the text at the start
    Contains, // the text anywhere
};

QString LikePattern(const QString& typed, LikeMatch match);

} // namespace vorn
