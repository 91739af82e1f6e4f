#include "documents/DocumentsRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "documents/DokumentyFrameUnit.h"
#include "documents/ufmDeklaracjaZgodnosci.h"

namespace documents {

void RegisterDocuments() {
    core::RegisterModule(500, QStringLiteral("Dokumenty"),
                         [](QWidget* panel) -> QWidget* { return new TDokumentyFrame(panel); });
    core::RegisterModule(
        1000, QStringLiteral("Deklaracja Zgodności"),
        [](QWidget* panel) -> QWidget* { return new TfmDeklaracjaZgodnosci(panel); });
    core::ModuleServices().documents.DocumentsChooser =
        [](QWidget* parent, std::function<void(const QString& path)> chosen) -> QWidget* {
        auto* frame = new TDokumentyFrame(parent);
        frame->SetChooserMode(std::move(chosen));
        return frame;
    };
}

}  // namespace documents
