#pragma once

#include "state/MyAppStateTrayController.h"
#include "state/StateSummaryText.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtGui/QImage>

class QTextDocument;

// The tray's rows for its list view: one item per row of the tray controller, with the row's height, its kind
// and its look; the delegate asks for the picture and the summary text. Reset whenever the controller changes.
class MyTrayTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KindRole = Qt::UserRole + 1, DimmedRole, LoadedRole, SelectedRole };

    explicit MyTrayTableModel(MyAppStateTrayController& tray, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    void reload();
    [[nodiscard]] MyAppStateTrayController& tray() const { return m_tray; }

    // The package's preview picture ("savedPreviewImage"), read once; a blank picture when it cannot be read.
    [[nodiscard]] QImage previewImage(int row) const;
    // A picture of the package's thumbnails file shown while the pointer skims over the row; none clears it.
    void setSkimmedImage(int row, const QImage& image);
    // The row's summary as a text document of the given width (dimmed rows in a fainter colour, the search text
    // marked once).
    void layOutSummary(int row, QTextDocument& document, bool dark) const;

private:
    MyAppStateTrayController& m_tray;
    mutable QHash<QString, QImage> m_previews;
    int m_skimmedRow = -1;
    QImage m_skimmedImage;
};
