// What a load balancer and the operator's monitoring read.
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace paso::server::test {
namespace {

class Health : public ServerFixture {};

TEST_F(Health, AnswersWhileTheDatabaseDoes) {
    const auto r = call("GET", "health");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"status":"ok"})");
}

TEST_F(Health, MetricsCountAnsweredRequestsByRouteAndStatusClass) {
    call("GET", "v1/users/time");
    call("GET", "v1/users/time");
    // The bad token is refused with a 4xx status, so the account route gets a count in another
    // class than the two successes.
    call("GET", "v1/users/account", {}, {{"auth", "not-a-token"}});
    const auto r = call("GET", "metrics");
    ASSERT_EQ(r.status, 200);
    EXPECT_NE(r.header("content-type").find("text/plain"), std::string::npos);
    // The exact count relies on the test's own two calls being the only requests for this route
    // since the server started. The body is printed on failure to show what was counted.
    EXPECT_NE(r.body.find(R"(paso_requests_total{method="GET",path="/v1/users/time",status="2xx"} 2)"),
              std::string::npos)
        << r.body;
    EXPECT_NE(r.body.find(R"(paso_requests_total{method="GET",path="/v1/users/account",status="4xx"} 1)"),
              std::string::npos)
        << r.body;
}

}  // namespace
}  // namespace paso::server::test
