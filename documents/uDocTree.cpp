/*
 * Converts document trees between indented text lines and typed nodes. Reading goes in two steps:
 * ParseTreeLines builds the nesting from the indentation, then the short or long decoder splits
 * each node's text into title, path and, for the long form, an image number. Writing goes the
 * other way through TreeLines, and the file changes are left to the locked helpers in core.
 * Failures come back as false, in some functions with an error text, and a failed parse or long
 * decode leaves an empty tree.
 */
#include "documents/uDocTree.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/TextLines.h"
#include "core/uConst.h"

namespace documents {

namespace {

// In a long node the path mark comes before the image mark, as in "Title###a.pdf@@@6".
const QString kPathMark = QStringLiteral("###");
const QString kImageMark = QStringLiteral("@@@");

bool isIndent(QChar c) {
    return c == QLatin1Char('\t') || c == QLatin1Char(' ');
}

// Shrinks every run of three marks to two until none is left.
QString withoutMark(QString text, const QString& mark) {
    while (text.contains(mark))
        text.replace(mark, mark.left(2));
    return text;
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Writes a parent before its children and indents them by one more tab, which is the order and
// depth ParseTreeLines needs to rebuild the tree.
void appendLines(const LongDocTree& nodes, int depth, QStringList& lines) {
    for (const auto& node : nodes) {
        lines << QString(depth, QLatin1Char('\t')) + EncodeLongNode(node.Text, node.Data);
        appendLines(node.Children, depth + 1, lines);
    }
}

// Copies the shape of a tree while decode fills the text and data of each node. It stops at the
// first refusal and may leave out partly filled, so a caller whose decode can fail has to clear
// it.
template <class From, class To, class Decode>
bool decodeNodes(const std::vector<TreeNode<From>>& nodes, std::vector<TreeNode<To>>& out,
                 const Decode& decode) {
    out.clear();
    out.reserve(nodes.size());
    for (const auto& node : nodes) {
        TreeNode<To> decoded;
        if (!decode(node.Text, decoded) || !decodeNodes(node.Children, decoded.Children, decode))
            return false;
        out.push_back(std::move(decoded));
    }
    return true;
}

}  // namespace

// The depth is the number of leading tabs and spaces, each counting as one level. A line may go at
// most one level deeper than the line before, but can return to any shallower one. An empty line
// is not skipped and becomes a node without text at the top level.
bool ParseTreeLines(const QStringList& lines, TextTree& tree, QString* error) {
    tree.clear();
    // levels[d] is the list that holds the nodes of depth d along the last node's branch.
    std::vector<TextTree*> levels;
    int previous = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        int depth = 0;
        while (depth < line.size() && isIndent(line[depth]))
            ++depth;
        TreeNode<NoPayload> node{line.mid(depth), {}, {}};
        if (i == 0) {
            // The first line has no parent, so its indentation is removed and ignored.
            depth = 0;
            levels = {&tree};
        } else if (depth > previous + 1) {
            if (error)
                *error =
                    QStringLiteral("Wiersz %1 jest wcięty o więcej niż jeden poziom.").arg(i + 1);
            tree.clear();
            return false;
        } else if (depth == previous + 1) {
            // The previous line's node is the last one in its list, and its children become the
            // next level.
            levels.push_back(&levels[previous]->back().Children);
        } else {
            // Dropping the deeper levels before the push below is essential: adding to a list can
            // move its nodes, and pointers to their children would then dangle.
            levels.resize(depth + 1);
        }
        levels[depth]->push_back(std::move(node));
        previous = depth;
    }
    return true;
}

bool ReadTreeFile(const QString& path, TextTree& tree, QStringList* lines, QString* error) {
    const QStringList read = core::ReadTextLines(path);
    // The raw lines are handed over before parsing, so the caller has them even when the tree is
    // refused.
    if (lines)
        *lines = read;
    return ParseTreeLines(read, tree, error);
}

// Splits at the first #, so "Pump#a.rtf" gives the title "Pump" and the path "a.rtf". If nothing
// but blanks follows the mark, the title keeps the full text including the #. This decoding cannot
// fail, so the result of decodeNodes is not checked.
ShortDocTree DecodeShortTree(const TextTree& tree) {
    ShortDocTree decoded;
    decodeNodes(tree, decoded, [](const QString& text, TreeNode<TTreeDoc>& node) {
        const int mark = text.indexOf(QLatin1Char('#'));
        const QString path = mark < 0 ? QStringLiteral(" ") : text.mid(mark + 1);
        node.Text = path.trimmed().isEmpty() ? text : text.left(mark);
        node.Data.SetPath(path);
        return true;
    });
    return decoded;
}

// On a refused node, error receives that node's raw text and not a message.
bool DecodeLongTree(const TextTree& tree, LongDocTree& decoded, QString* error) {
    const bool ok = decodeNodes(tree, decoded, [error](const QString& text, auto& node) {
        const int image = text.indexOf(kImageMark);
        const int path = text.indexOf(kPathMark);
        // Without an image mark the number is -1. Everything after the mark must be a number, so a
        // path placed behind it, as in "Title@@@2###a", makes the node invalid.
        const QString imageText = image < 0 ? QStringLiteral("-1") : text.mid(image + 3);
        bool number = false;
        const int imageNumber = imageText.toInt(&number);
        QString pathText;
        if (path >= 0)
            pathText = image < 0 ? text.mid(path + 3) : text.mid(path + 3, image - path - 3);
        // A document must have a path, while other images may go without one.
        if (imageText.isEmpty() || !number ||
            (imageNumber == ImageDocument && pathText.isEmpty())) {
            if (error)
                *error = text;
            return false;
        }
        node.Text = path >= 0 ? text.left(path) : image >= 0 ? text.left(image) : text;
        node.Data = TxTreeDoc(imageNumber, pathText);
        return true;
    });
    if (!ok)
        decoded.clear();
    return ok;
}

QString EncodeLongNode(const QString& title, const TxTreeDoc& doc) {
    return core::EncodeTreeNode(title, doc.GetPath(), doc.GetImage());
}

QStringList TreeLines(const LongDocTree& tree) {
    QStringList lines;
    appendLines(tree, 0, lines);
    return lines;
}

// Turns a runtime_error from the locked write into false plus its text; exceptions of other types
// pass on to the caller.
bool RewriteTreeFile(const QString& path, const QStringList& loaded, const LongDocTree& tree,
                     QString* error) {
    try {
        core::ReplaceLinesLocked(path, loaded, TreeLines(tree));
        return true;
    } catch (const std::runtime_error& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

bool AppendTreeEntry(const QString& treeFile, const QString& title, const QString& producedFile) {
    const QString path = core::ProgramPath(treeFile);
    // The name is compared without regard to case and folder. Just this file gets a root line
    // text; for other trees the root stays empty.
    const bool reports =
        QFileInfo(path).fileName().compare(QStringLiteral("raporty.txt"), Qt::CaseInsensitive) == 0;
    const QString root =
        reports ? QStringLiteral("Raporty") + kPathMark + kImageMark + QString::number(ImageFolder)
                : QString();
    // The program folder and the file are joined as they are, so producedFile must be relative to
    // that folder.
    const QString line =
        EncodeLongNode(title, TxTreeDoc(ImageDocument, core::ProgramFolder() + producedFile));
    try {
        core::AppendLineLocked(path, root, line);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Sorts every level by itself, folders first and then by title in Polish order, where Ł follows L
// and does not come after Z. Titles that compare equal, such as "abc" and "ABC", keep their order
// because the sort is stable.
void SortDocTree(LongDocTree& tree) {
    QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Images 1 to 4 go in the leading group. Any other number, including the -1 of a node without
    // an image mark, counts as a document.
    const auto isDocument = [](const TreeNode<TxTreeDoc>& node) {
        const int image = node.Data.GetImage();
        return image < 1 || image > 4;
    };
    // A std::function is used because the lambda has to call itself by name for the children.
    const std::function<void(LongDocTree&)> sortLevel = [&](LongDocTree& level) {
        std::stable_sort(level.begin(), level.end(), [&](const auto& a, const auto& b) {
            const bool aDoc = isDocument(a);
            if (aDoc != isDocument(b))
                return !aDoc;
            return collator.compare(a.Text, b.Text) < 0;
        });
        for (auto& node : level)
            sortLevel(node.Children);
    };
    sortLevel(tree);
}

}  // namespace documents
