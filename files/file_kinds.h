#pragma once

#include <QStringView>
#include <algorithm>
#include <array>
#include <iterator>
#include <span>

// How the disk explorer tells pictures and texts apart: by fixed three-character tokens found
// anywhere in the full path, case and place counting as written. The file itself is never read.

inline constexpr std::array<QStringView, 5> PictureTokens = {u"jpg", u"JPG", u"Jpg", u"bmp", u"BMP"};
inline constexpr std::array<QStringView, 10> PreviewTextTokens = {u"txt", u"inf", u"bak", u"TXT", u"BAK",
                                                                  u"INF", u"bat", u"BAT", u"htm", u"HTM"};
// The preview's text tokens, then the source files that open as text.
inline constexpr std::array<QStringView, 14> ExecuteTextTokens = [] {
    std::array<QStringView, 14> tokens{};
    const QStringView sources[] = {u"PAS", u"pas", u"CPP", u"cpp"};
    std::copy(std::begin(sources), std::end(sources),
              std::copy(PreviewTextTokens.begin(), PreviewTextTokens.end(), tokens.begin()));
    return tokens;
}();

// True when one of the tokens occurs in the path as a run of characters, case distinct.
bool PathHasToken(QStringView path, std::span<const QStringView> tokens);
bool IsPicturePath(QStringView path);
bool IsPreviewTextPath(QStringView path);
bool IsExecuteTextPath(QStringView path);
