from os import PathLike
from typing import Iterable, Optional, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt
import pandas as pd

__version__: str

Range = Tuple[float, float]
State = Tuple[float, float, float]
Floats = npt.ArrayLike
Path = Union[str, PathLike[str]]

DEFAULT_SLOPE: Range
DEFAULT_OFFSET: Range
DEFAULT_RATE: Range

class Result:
    @property
    def ok(self) -> bool: ...
    @property
    def status(self) -> str: ...
    @property
    def slope(self) -> Optional[float]: ...
    @property
    def height(self) -> Optional[float]: ...
    @property
    def rate(self) -> Optional[float]: ...
    @property
    def level(self) -> Optional[float]: ...
    @property
    def velocity(self) -> Optional[float]: ...
    @property
    def acceleration(self) -> Optional[float]: ...
    @property
    def rmse(self) -> Optional[float]: ...
    @property
    def correlation(self) -> Optional[float]: ...
    @property
    def samplecount(self) -> Optional[int]: ...
    @property
    def times(self) -> npt.NDArray[np.float32]: ...
    @property
    def values(self) -> npt.NDArray[np.float32]: ...
    @property
    def curve(self) -> Optional[npt.NDArray[np.float32]]: ...
    @property
    def start(self) -> Optional[State]: ...
    @property
    def chain(self) -> Optional[str]: ...
    @property
    def restart(self) -> Optional[str]: ...
    def output_text(self) -> str: ...

class Results(Sequence[Result]):
    def __len__(self) -> int: ...
    @overload
    def __getitem__(self, index: int) -> Result: ...
    @overload
    def __getitem__(self, index: slice) -> list[Result]: ...

def fit(
    times: Floats,
    values: Floats,
    *,
    unit: str = ...,
    scale: float = ...,
    slope: Range = ...,
    offset: Range = ...,
    rate: Range = ...,
    hold_rate: bool = ...,
    start: Optional[State] = ...,
    unvoiced: str = ...,
    unvoiced_values: Union[float, Iterable[float]] = ...,
) -> Result: ...
def fit_run(path: Path, *, prefix: str = ...) -> Result: ...
def fit_utterance(
    syllables: Iterable[Tuple[Floats, Floats]],
    *,
    unit: str = ...,
    scale: float = ...,
    slope: Range = ...,
    offset: Range = ...,
    rate: Range = ...,
    hold_rate: bool = ...,
    start: Optional[State] = ...,
    max_gap: Optional[float] = ...,
    unvoiced: str = ...,
    unvoiced_values: Union[float, Iterable[float]] = ...,
    joint: bool = ...,
    penalty: float = ...,
) -> list[Result]: ...
def fit_many(
    items: Optional[Iterable[Tuple[Floats, Floats]]] = ...,
    *,
    times: Optional[Floats] = ...,
    values: Optional[Floats] = ...,
    offsets: Optional[Union[Sequence[int], npt.NDArray[np.integer]]] = ...,
    utterances: Optional[Union[Sequence[int], npt.NDArray[np.integer]]] = ...,
    max_gap: Optional[float] = ...,
    threads: Optional[int] = ...,
    unit: str = ...,
    scale: float = ...,
    slope: Range = ...,
    offset: Range = ...,
    rate: Range = ...,
    hold_rate: bool = ...,
    start: Optional[State] = ...,
    unvoiced: str = ...,
    unvoiced_values: Union[float, Iterable[float]] = ...,
) -> Results: ...
def read_table(path: Path) -> pd.DataFrame: ...
def category_label(label: str) -> str: ...
def recommended_ranges(unit: str = ..., scale: float = ...) -> dict[str, Union[Range, bool]]: ...
def fits_frame(
    results: Iterable[Result],
    names: Optional[Sequence[Path]] = ...,
    *,
    unit: Optional[str] = ...,
    scale: float = ...,
    reference: Optional[float] = ...,
) -> pd.DataFrame: ...
