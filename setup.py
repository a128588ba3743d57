"""Builds the curvoro Python package for pip: the extension curvoro._core
by CMake (the project's own build, with its floating-point flags), the pure
Python files from python/curvoro, and the README's pandas reader that
read_table runs. The version is the one of CMake's project()."""

import os
import re
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py

here = Path(__file__).resolve().parent
version = re.search(r"project\(curvoro VERSION ([0-9.]+)", (here / "CMakeLists.txt").read_text()).group(1)


class cmakeextension(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(["cmake", "-S", str(here), "-B", str(build), *generator, "-DCMAKE_BUILD_TYPE=Release",
                        "-DCURVORO_BUILD_PYTHON=ON", "-DCURVORO_BUILD_TESTS=OFF",
                        f"-DCURVORO_PYTHON={sys.executable}"], check=True)
        # CMake's own variable caps the jobs on a shared machine.
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(len(os.sched_getaffinity(0)))
        subprocess.run(["cmake", "--build", str(build), "--target", "curvoro_python", "--parallel", jobs], check=True)
        built = build / "python" / "curvoro" / ("_core" + sysconfig.get_config_var("EXT_SUFFIX"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


class withreader(build_py):
    def run(self):
        super().run()
        shutil.copyfile(here / "docs" / "readers" / "read_fits_pandas.py",
                        Path(self.build_lib) / "curvoro" / "read_fits_pandas.py")


setup(
    version=version,
    packages=["curvoro"],
    package_dir={"curvoro": "python/curvoro"},
    package_data={"curvoro": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("curvoro._core", sources=[])],
    cmdclass={"build_ext": cmakeextension, "build_py": withreader},
    zip_safe=False,
)
