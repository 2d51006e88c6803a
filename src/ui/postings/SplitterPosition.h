#pragma once

#include <QObject>
#include <QPointer>
#include <QSplitter>

namespace vorn {

// The position of a splitter as one stored property ("Position": the width or height of its
// first part), for the window's stored layout.
class SplitterPosition : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Position READ position WRITE setPosition)
public:
    explicit SplitterPosition(QSplitter* splitter) : QObject(splitter), m_splitter(splitter)
    {
        setObjectName(splitter->objectName() + QStringLiteral("Position"));
    }

    int position() const { return m_splitter->sizes().value(0); }
    void setPosition(int first)
    {
        const QList<int> sizes = m_splitter->sizes();
        int total = 0;
        for (int s : sizes)
            total += s;
        if (sizes.size() < 2 || first <= 0 || (total > 0 && first >= total))
            return;
        m_splitter->setSizes({first, (total > 0 ? total : 2 * first) - first});
    }

private:
    QPointer<QSplitter> m_splitter;
};

} // namespace vorn
