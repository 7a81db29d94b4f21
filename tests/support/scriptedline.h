#ifndef SCRIPTEDLINE_H
#define SCRIPTEDLINE_H

#include "exchange/reply.h"

#include <QByteArray>
#include <QVector>

// A line on a virtual clock for driving the reply collection without a port: pieces of bytes
// arrive at given times (ms after the request was sent); waiting moves the clock on. It records
// every wait, so a test can tell the first waits from the follow-up waits.
class ScriptedLine : public Exchange::ByteSource
{
public:
    struct Wait
    {
        int ms;
        bool gotData;
    };

    // Bytes that arrive at `atMs`; pieces may be added in any order.
    void arrive(int atMs, const QByteArray &bytes)
    {
        int i = 0;
        while (i < m_pieces.size() && m_pieces.at(i).atMs <= atMs)
            ++i;
        m_pieces.insert(i, Piece{atMs, bytes});
    }

    bool waitForData(int ms) override
    {
        const bool got = !m_pieces.isEmpty() && m_pieces.first().atMs <= m_nowMs + ms;
        if (got) {
            m_nowMs = qMax(m_nowMs, m_pieces.first().atMs);
            while (!m_pieces.isEmpty() && m_pieces.first().atMs <= m_nowMs)
                m_available.append(m_pieces.takeFirst().bytes);
        } else {
            m_nowMs += ms;
        }
        m_waits.append(Wait{ms, got});
        return got;
    }

    QByteArray takeAvailable() override
    {
        QByteArray bytes = m_available;
        m_available.clear();
        return bytes;
    }

    qint64 clockMs() const override { return m_nowMs; }
    int nowMs() const { return m_nowMs; }
    const QVector<Wait> &waits() const { return m_waits; }
    int waitsOf(int ms) const
    {
        int n = 0;
        for (const Wait &w : m_waits)
            n += w.ms == ms ? 1 : 0;
        return n;
    }
    bool drained() const { return m_pieces.isEmpty() && m_available.isEmpty(); }

private:
    struct Piece
    {
        int atMs;
        QByteArray bytes;
    };
    QVector<Piece> m_pieces;
    QByteArray m_available;
    QVector<Wait> m_waits;
    int m_nowMs = 0;
};

#endif // SCRIPTEDLINE_H
