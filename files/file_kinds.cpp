/*
 * Sorts paths by searching them for fixed tokens: the search stops at the first one found, and the
 * three named tests differ only in the list they pass.
 */
#include "files/file_kinds.h"

#include <algorithm>

bool PathHasToken(QStringView path, std::span<const QStringView> tokens)
{
    return std::any_of(tokens.begin(), tokens.end(),
                       [path](QStringView token) { return path.contains(token, Qt::CaseSensitive); });
}

bool IsPicturePath(QStringView path)
{
    return PathHasToken(path, PictureTokens);
}

bool IsPreviewTextPath(QStringView path)
{
    return PathHasToken(path, PreviewTextTokens);
}

bool IsExecuteTextPath(QStringView path)
{
    return PathHasToken(path, ExecuteTextTokens);
}
