#pragma once
#include <QString>

// Starts the usage-analytics client once at launch.
class ZVAnalyticsManager {
public:
    static void installAnalytics();
    // The application key issued by the analytics service (24 lower-case hex characters).
    static constexpr const char* kAppKey = "5f3c9a1e7b2d4c6e8a0b1d2f";
};
