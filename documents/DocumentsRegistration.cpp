/*
 * Plugs the documents code into the main window and into the shared service table, so other
 * modules can use it without including its headers. RegisterDocuments only stores factories and
 * callbacks; frames and print objects are created when one of them is called.
 */
#include "documents/DocumentsRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "documents/DokumentyFrameUnit.h"
#include "documents/ufmDeklaracjaZgodnosci.h"
#include "documents/ufrPrints.h"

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
        // Chooser mode is set before the frame is handed out, so the user cannot open a document
        // in the ordinary way first.
        frame->SetChooserMode(std::move(chosen));
        return frame;
    };
    // Each print has a summary object of its own.
    core::ModuleServices().documents.ShowPeriodSummary =
        [](const core::TStringMap& params, const QList<TFrView>& elements, QWidget* owner) {
            TfrPrints prints(owner);
            // The pointer refers to the caller's list and is not owned. It stays valid because
            // prints is destroyed when this call returns.
            prints.ElementTree = &elements;
            prints.ShowPeriodSummary(params);
        };
    core::ModuleServices().documents.ShowPeriodBalance = [](const core::TStringMap& params,
                                                            QWidget* owner) {
        TfrPrints(owner).ShowPeriodBalance(params);
    };
}

}  // namespace documents
