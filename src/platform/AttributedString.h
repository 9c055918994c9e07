#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

namespace ui {

// Text with runs of their own font and colour; ranges are in UTF-16 units, as text lengths
// are on the phone. Where no run applies, the label's font and colour are used.
class AttributedString {
public:
    struct Run {
        int start = 0;
        int length = 0;
        std::optional<QFont> font;
        std::optional<QColor> color;
    };
    AttributedString() = default;
    explicit AttributedString(QString text) : m_text(std::move(text)) {}
    AttributedString(QString text, const QFont& font, const QColor& color) : m_text(std::move(text))
    {
        addAttributes(0, int(m_text.size()), font, color);
    }

    const QString& string() const { return m_text; }
    int length() const { return int(m_text.size()); }
    void append(const QString& text, std::optional<QFont> font = {}, std::optional<QColor> color = {})
    {
        const int start = length();
        m_text += text;
        if (font || color)
            m_runs.push_back({start, int(text.size()), font, color});
    }
    void append(const AttributedString& other)
    {
        const int start = length();
        m_text += other.m_text;
        for (Run r : other.m_runs) {
            r.start += start;
            m_runs.push_back(r);
        }
    }
    void addAttributes(int start, int length, std::optional<QFont> font, std::optional<QColor> color)
    {
        m_runs.push_back({start, length, std::move(font), std::move(color)});
    }
    void addFont(int start, int length, const QFont& font) { addAttributes(start, length, font, std::nullopt); }
    void addColor(int start, int length, const QColor& color) { addAttributes(start, length, std::nullopt, color); }
    const std::vector<Run>& runs() const { return m_runs; }
    // The font and colour that apply at a position (last run wins), or the fallbacks.
    QFont fontAt(int pos, const QFont& fallback) const
    {
        QFont f = fallback;
        for (const auto& r : m_runs)
            if (r.font && pos >= r.start && pos < r.start + r.length)
                f = *r.font;
        return f;
    }
    QColor colorAt(int pos, const QColor& fallback) const
    {
        QColor c = fallback;
        for (const auto& r : m_runs)
            if (r.color && pos >= r.start && pos < r.start + r.length)
                c = *r.color;
        return c;
    }
    bool operator==(const AttributedString& o) const = default;

private:
    QString m_text;
    std::vector<Run> m_runs;
};

inline bool operator==(const AttributedString::Run& a, const AttributedString::Run& b)
{
    return a.start == b.start && a.length == b.length && a.font == b.font && a.color == b.color;
}

} // namespace ui
