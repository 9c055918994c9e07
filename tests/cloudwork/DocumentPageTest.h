#pragma once
// What the tests of the document view share: its screen registered, a phone-sized window, and
// files served by the in-process local server.
#include "Application.h"
#include "DocumentConverter.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVCloudWorkScreens.h"
#include "ZVConfig.h"

#include <gtest/gtest.h>
#include <memory>

class DocumentPageTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        registerCloudWorkScreens();
        // "用其他应用打开" must not reach a real application.
        platform::Application::shared().setOpensExternally(false);
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    }
    void TearDown() override
    {
        h.reset();
        ZVConfig::setFileHosts({});
        // No converter of this test (a stand-in, or one on this test's folder) serves the next.
        platform::DocumentConverter::end();
        EXPECT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::runningProcessId() == 0; }));
        qunsetenv("ZARVO_OFFICE_CONVERTER");
        zvtest::ServerTest::TearDown();
    }
    QString fileURL(const QString& path) const { return ZVConfig::fileURL() + u'/' + path; }
    void serve(const QString& path, const QByteArray& body, const QByteArray& type = "application/octet-stream")
    {
        dev::DevResponse response;
        response.body = body;
        response.contentType = type;
        server().queueResponse(path, response);
    }
    std::unique_ptr<zvtest::ScreenHarness> h;
};
