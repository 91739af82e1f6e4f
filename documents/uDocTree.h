#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The document tree files of "db/": "db/db.txt" (ready documents, short format),
// "db/raporty.txt" (saved reports) and "db/docs.txt" (the user's documents), both in the
// long format. One node a line; its depth is the number of leading TABs or spaces, each one
// level; the first line is a root, and a line may go at most one level deeper than the line
// before it. Short node text: title "#" path (relative to the program folder). Long node
// text: title "###" path "@@@" image, the image being the node's role (6 a document with a
// path, 1 and 2 folders, 0 to 5 otherwise).
//
// Files are read as UTF-8 when valid, else Windows-1250, with any line end, and written
// UTF-8 with LF, under a lock file beside them, so that the entries other writers append
// meanwhile are kept.
namespace documents {

// Payload of a short-format node: the path relative to the program folder.
class TTreeDoc {
public:
    explicit TTreeDoc(QString path = QString()) : m_path(std::move(path)) {}
    QString GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

private:
    QString m_path;
};

// Payload of a long-format node: image number (-1 until set) and path as stored.
class TxTreeDoc {
public:
    TxTreeDoc() = default;
    TxTreeDoc(int image, QString path) : m_image(image), m_path(std::move(path)) {}
    int GetImage() const { return m_image; }
    void SetImage(int image) { m_image = image; }
    QString GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

private:
    int m_image = -1;
    QString m_path;
};

struct NoPayload {};

// One node: its displayed text, its payload and its children in order.
template <class Payload>
struct TreeNode {
    QString Text;
    Payload Data;
    std::vector<TreeNode> Children;
};
using TextTree = std::vector<TreeNode<NoPayload>>;
using ShortDocTree = std::vector<TreeNode<TTreeDoc>>;
using LongDocTree = std::vector<TreeNode<TxTreeDoc>>;

// The image numbers the writers use.
constexpr int ImageFolder = 2;
constexpr int ImageDocument = 6;

// Builds the tree of the lines by their depth. False, with the reason in error, when a line
// goes two or more levels deeper than the line before it.
bool ParseTreeLines(const QStringList& lines, TextTree& tree, QString* error = nullptr);
// Reads and parses a tree file; lines gets the file's lines as read (for a later rewrite).
// A missing file is an empty tree.
bool ReadTreeFile(const QString& path, TextTree& tree, QStringList* lines = nullptr,
                  QString* error = nullptr);

// Short format: the path is the text after the first "#" (a single blank without one); when
// it is not blank the title before the "#" is shown, else the whole text.
ShortDocTree DecodeShortTree(const TextTree& tree);

// Long format: title before the first "###" (before "@@@" when there is none, else the whole
// text), path between "###" and "@@@", image after "@@@" (-1 without it). False, with the
// failing node's text in error, when an image is empty or not a number, or image 6 has no
// path; nothing decodes then.
bool DecodeLongTree(const TextTree& tree, LongDocTree& decoded, QString* error = nullptr);

// A long-format node text that always decodes again: the title loses its leading blanks and
// TABs, "###" and "@@@" in the title and "@@@" in the path shrink to two characters, a path
// loses its closing "@"s, line breaks become blanks, an image outside 0 to 6 (or 6 without a path)
// is written as 0.
QString EncodeLongNode(const QString& title, const TxTreeDoc& doc);

// Every node depth first, a parent before its children, as depth TABs and its encoded text.
QStringList TreeLines(const LongDocTree& tree);

// Writes the tree over a file read as loaded, keeping lines appended to it since. An empty
// tree with nothing appended leaves an empty file. False when the file cannot be written,
// with the reason in error when given.
bool RewriteTreeFile(const QString& path, const QStringList& loaded, const LongDocTree& tree,
                     QString* error = nullptr);

// Appends one root entry to a long-format tree file (relative to the program folder, as
// "db/raporty.txt"): title "###" program folder + producedFile "@@@6". A missing
// "raporty.txt" is created with the root line "Raporty###@@@2" first; other files get no
// root line. False when the file cannot be written.
bool AppendTreeEntry(const QString& treeFile, const QString& title, const QString& producedFile);

// Sorts every level: folders (images 1 to 4) first, then titles in Polish
// order without regard to case; equal ones keep their order.
void SortDocTree(LongDocTree& tree);

}  // namespace documents
