#pragma once

#include <QByteArray>
#include <QString>

namespace platform::files {

// Converts a rich-text (RTF) file's content into simple HTML for a QTextBrowser or
// QTextDocument::setHtml, since Qt reads no RTF.
//
// Kept: paragraphs (\par; \page, \sect and \row end one too) with their alignment, indents
// and spacing; line breaks (\line); tabs (\tab, also \cell); bold, italic, underline,
// strike-through, superscript and subscript; font size (\fsN, in half-points); text colour
// (\cfN from the colour table); the special characters (\~, \emdash, \bullet, quotes, ...).
// Groups { } restore the formatting they changed. A paragraph whose {\pntext} or {\listtext}
// marker is a bullet becomes an item of a bulleted HTML list (HTML has no tab stops to line
// up a hanging indent); another marker, such as "1.", stays as text before the paragraph.
// Characters: \'xx and 8-bit bytes are read in the code page of the current font
// (\fcharsetN or \cpgN in the font table), else of the document (\ansicpgN), else
// windows-1250, the code page of the Polish Windows the files were written on; a code page
// other than windows-1250 is decoded through Qt's QStringDecoder when Qt knows it, and as
// windows-1250 when it doesn't. \uN gives the Unicode character and the \ucN fallback
// characters after it are skipped.
// Skipped: the font and colour tables (read only for the above), the style sheet, the
// document information, headers and footers, footnotes, pictures, objects, field
// instructions (a field's shown result stays), \bin data and every {\*\...} group.
// Everything else (fonts' families, tables' layout, styles) is dropped; the text stays.
//
// The text is HTML-escaped, so nothing in the file becomes markup. Malformed input
// (unbalanced braces, a truncated file, bad numbers) gives whatever text could be read;
// anything after the group that closes the document is ignored. Content that does not
// start with "{\rtf" is shown as plain text (UTF-8 when valid, else windows-1250), one
// paragraph per line, as a rich edit control shows it. The result is a whole HTML
// document; empty input gives one without paragraphs.
QString RtfToHtml(const QByteArray& rtf);

}  // namespace platform::files
