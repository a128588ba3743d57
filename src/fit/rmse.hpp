#pragma once

// Root-mean-square error from a sum of squared errors over `samplecount`
// samples: the mean in float, its root in double, rounded back to float.
float rmse(float sumofsquares, int samplecount);
