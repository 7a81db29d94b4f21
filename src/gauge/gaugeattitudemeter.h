#ifndef GAUGE_GAUGEATTITUDEMETER_H
#define GAUGE_GAUGEATTITUDEMETER_H

#include "gauge/gaugeitem.h"

// An attitude indicator: sky and ground split by a horizon that tilts with the roll and moves with
// the pitch, a pitch ladder that moves with them, a fixed roll scale and a fixed aircraft symbol.
class GaugeAttitudeMeter : public GaugeItem
{
    Q_OBJECT

public:
    explicit GaugeAttitudeMeter(QObject *parent = nullptr);
    ~GaugeAttitudeMeter() override;

    void draw(QPainter *painter) override;

    float roll() const { return m_roll; }
    void setRoll(float degrees);
    // Stores the negated angle: a positive pitch moves the horizon down.
    float pitch() const { return m_pitch; }
    void setPitch(float degrees);
    // The vertical shift of horizon and ladder in pixels, as computed by the last draw.
    float pitchOffset() const { return m_pitchOffset; }

    // The gauge angle at which the horizon meets the rim of rect, on the side toward the left edge
    // of the paint device; uses the pitch offset of the last draw.
    float horizonAngle(const QRectF &rect) const;
    // Where the line through a and b crosses x = 0; NaN for y when the line is vertical.
    QPointF interceptAtZero(const QPointF &a, const QPointF &b, const QRectF &unused) const;

protected:
    void drawSky(QPainter *painter, const QRectF &rect);
    void drawGround(QPainter *painter, const QRectF &rect);
    void drawPitchLadder(QPainter *painter, const QRectF &rect);
    void drawAircraft(QPainter *painter);
    void drawRollScale(QPainter *painter);
    void drawRollMark(QPainter *painter, float degrees, const QRectF &rect);

private:
    enum class Disc { Split, AllSky, AllGround };
    // Whether the horizon crosses the disc of rect, and if not, which side of it the disc lies on.
    Disc discAgainstHorizon(const QRectF &rect) const;
    // With the horizon off the disc: draws the whole disc when it is all side (with the brush
    // set), and answers true, as there is then no chord to draw.
    bool drawnWithoutHorizon(QPainter *painter, const QRectF &rect, Disc side) const;

    // The roll a whole number of turns into -90..270, the range for which the chords of sky and
    // ground come out as the halves of the disc; a roll of 300 then shows what -60 shows.
    float turnedRoll() const;

    float m_roll = 0;
    float m_pitch = 0;
    float m_pitchOffset = 0;
};

#endif // GAUGE_GAUGEATTITUDEMETER_H
